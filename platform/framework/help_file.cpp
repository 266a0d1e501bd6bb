/*
 * Cuts one HTML document into topics at its headings and hands each back as a separate page. Parse
 * walks the text with NextHeading, which yields a position and an id, and stores copies, so the
 * input need not outlive the call. Find, and TopicPage through it, then search those copies until
 * the next Parse replaces them.
 */
#include "platform/framework/help_file.h"

namespace {

// The next topic heading at or after `from`: the position of "<h1" or "<h2" whose id attribute
// follows directly, and that id.
std::size_t NextHeading(std::string_view html, std::size_t from, std::string& anchor) {
  while (true) {
    const std::size_t open = html.find("<h", from);
    if (open == std::string_view::npos) return open;
    from = open + 2;
    // Tags such as html, head and hr match the search too; the digit after the h decides.
    if (open + 3 >= html.size() || (html[open + 2] != '1' && html[open + 2] != '2')) continue;
    const std::size_t close = html.find('>', open);
    if (close == std::string_view::npos) return std::string_view::npos;
    const std::string_view tag = html.substr(open, close - open);
    const std::size_t id = tag.find(" id=\"");
    // A heading without an id starts no topic, so its text stays in the topic before it.
    if (id == std::string_view::npos) continue;
    const std::size_t end = tag.find('"', id + 5);
    if (end == std::string_view::npos) continue;
    anchor = std::string(tag.substr(id + 5, end - (id + 5)));
    return open;
  }
}

}  // namespace

bool CHelpFile::Parse(std::string_view html) {
  m_topics.clear();
  m_title.clear();
  if (const std::size_t t = html.find("<title>"); t != std::string_view::npos) {
    const std::size_t end = html.find("</title>", t);
    if (end != std::string_view::npos) m_title = std::string(html.substr(t + 7, end - (t + 7)));
  }
  std::size_t bodyEnd = html.rfind("</body>");
  if (bodyEnd == std::string_view::npos) bodyEnd = html.size();

  std::string anchor;
  std::size_t start = NextHeading(html, 0, anchor);
  while (start != std::string_view::npos && start < bodyEnd) {
    std::string nextAnchor;
    std::size_t next = NextHeading(html, start + 1, nextAnchor);
    // With headings at 100 and 250 and the body ending at 400, the topics cover 100 to 249 and 250
    // to 399.
    const std::size_t end = next == std::string_view::npos || next > bodyEnd ? bodyEnd : next;
    m_topics.push_back({anchor, std::string(html.substr(start, end - start))});
    anchor = nextAnchor;
    start = next;
  }
  return !m_topics.empty();
}

const CHelpFile::Topic* CHelpFile::Find(std::string_view anchor) const {
  for (const Topic& topic : m_topics) {
    // When an id is repeated, the first topic wins.
    if (topic.anchor == anchor) return &topic;
  }
  return nullptr;
}

std::optional<std::string> CHelpFile::TopicPage(std::string_view anchor) const {
  const Topic* topic = Find(anchor);
  if (topic == nullptr) return std::nullopt;
  std::string page = "<html><head><meta charset=\"utf-8\"><title>";
  // Both pieces are already HTML source, so they go in without escaping.
  page.append(m_title).append("</title></head><body>").append(topic->html).append("</body></html>");
  return page;
}

std::vector<std::string> CHelpFile::Anchors() const {
  std::vector<std::string> anchors;
  for (const Topic& topic : m_topics) anchors.push_back(topic.anchor);
  return anchors;
}
