#pragma once
// What lets one batch run as many processes, on one machine or a cluster's array of tasks: the
// split of its pictures into shards, the test that an output is already done (--resume), and the
// record each shard leaves beside its outputs, which `scrivel-cli merge` reads.
//
// The record of a shard, OUT/.scrivel-batch/shard-I-of-N.json, written before the shard starts
// (every picture "pending") and again when it ends:
//   {"scrivel": "batch", "version": 1, "shard": I, "shards": N, "pictures": P, "format": "csv",
//    "entries": [{"n": 0, "picture": "scans/a.bmp", "output": "a.csv", "curve": "Curve 1",
//                 "status": "done", "why": ""}, ...]}
// "n" is the picture's place among all P pictures of the batch sorted by path, "output" a file of
// OUT, "curve" the name of the first curve (an output of one curve does not write it), "status"
// one of "pending" (the shard did not finish; an output written after the record is whole all the
// same), "done", "kept" (a current output kept by --resume, known before the shard starts) or
// "failed", with the messages in "why".

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The I-th of N parts of a batch, I from 0.
struct Shard {
  int index = 0;
  int count = 1;
};
inline constexpr int kMaxShards = 1000000;

// "I/N", 0 <= I < N <= kMaxShards.
bool ParseShard(std::string_view text, Shard& shard);

// The shard of a Slurm array task: SLURM_ARRAY_TASK_ID less SLURM_ARRAY_TASK_MIN (0 without it),
// divided by SLURM_ARRAY_TASK_STEP (1 without it), of SLURM_ARRAY_TASK_COUNT. nullopt outside an
// array task; `error` says what does not fit when the task's numbers give no shard (an array of
// uneven ids, "1,5,7", does not).
using GetEnvironment = std::function<const char*(const char* name)>;
std::optional<Shard> ShardFromEnvironment(const GetEnvironment& get, std::string& error);

// Each picture's place among `pictures` sorted by path (bytes, then the order given for equal
// paths): the same picture has the same place whatever machine or shard computes it.
std::vector<std::size_t> PathRanks(const std::vector<std::string>& pictures);

// Whether the picture of rank `rank` belongs to `shard`: every N-th, from the I-th.
inline bool InShard(std::size_t rank, const Shard& shard) {
  return rank % static_cast<std::size_t>(shard.count) == static_cast<std::size_t>(shard.index);
}

// An output --resume keeps: a regular file, written after every one of `inputs` last changed.
// Outputs are written whole or not at all, so one that exists is complete.
bool OutputIsCurrent(const std::string& output, const std::vector<std::string>& inputs);

struct BatchEntry {
  std::size_t n = 0;
  std::string picture;
  std::string output;  // the file's name in the batch's folder
  std::string curve;
  std::string status;  // "pending", "done", "kept", "failed"
  std::string why;
};

struct ShardRecord {
  Shard shard;
  std::size_t pictures = 0;  // of the whole batch
  std::string format;        // "dat", "csv", "tsv" or "json"
  std::vector<BatchEntry> entries;
};

inline constexpr std::string_view kBatchRecordFolder = ".scrivel-batch";
// OUT/.scrivel-batch/shard-I-of-N.json
std::string ShardRecordPath(const std::string& folder, const Shard& shard);
std::string ShardRecordText(const ShardRecord& record);
// Writes a record through a temporary file renamed into place, as an output is, but without
// waiting for the disk: the record before a shard starts only has to outlive a killed process (a
// machine's crash loses at most that the shard began). 0 or the errno value.
int WriteRecordUnflushed(const std::string& path, std::string_view bytes);
// nullopt with `error` ("line N: ...", "entries[3].n: ...") when `text` is not such a record.
std::optional<ShardRecord> ReadShardRecord(std::string_view text, std::string& error);
