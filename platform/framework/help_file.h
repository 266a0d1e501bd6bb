#pragma once
// The help file: one HTML document whose topics are its <h1 id="..."> and <h2 id="..."> sections.
// The help viewer shows one topic at a time, as a page of its own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CHelpFile {
 public:
  // Splits the document into topics; FALSE when it has none.
  bool Parse(std::string_view html);

  // The topic as a page of its own (its heading and text up to the next topic), or nothing.
  std::optional<std::string> TopicPage(std::string_view anchor) const;
  bool HasTopic(std::string_view anchor) const { return Find(anchor) != nullptr; }
  const std::string& Title() const { return m_title; }
  std::vector<std::string> Anchors() const;

 private:
  struct Topic {
    std::string anchor;
    std::string html;
  };
  const Topic* Find(std::string_view anchor) const;

  std::string m_title;
  std::vector<Topic> m_topics;
};
