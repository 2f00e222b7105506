// Deeply nested flows as a file of the current version holds them, written as a byte table from the
// record format: a list of one flow whose one command carries a list of one flow whose one command
// carries ..., `depth` commands deep. The commands are "ウエイト" (no parameters) and the flows have
// the trigger "なし（フローの操作コマンドで実行）", so a tree that is read is never run by an event.
// Whole files get the nesting through a marked flow: a record holding MarkedFlow() is written by the
// record writers, and Nest() puts the nesting in place of the marked command's empty flow list.
// Header only: the tests, the fuzz seeds, the benchmarks and the fixture maker all use it.
#pragma once
#include <cstdint>
#include <string>

#include "records/flow.h"
#include "support/byte_builder.h"

namespace nested {

constexpr std::int8_t kWaitKind = 1;
constexpr std::int8_t kTriggerNone = 22;

// A flow body up to its command count (one command follows).
inline std::string FlowHead() {
  ByteBuilder b;
  // Ten one-byte fields: group, ID letter, test-only flag, condition mode, conditions once,
  // trigger, bind flag, bind slot, key gap, key hold; then the memo, the one string.
  b.I32(10).I8(0).I8(0).I8(0).I8(0).I8(0).I8(kTriggerNone).I8(0).I8(0).I8(3).I8(0);
  b.I32(1).Str("");
  b.I32(0);  // no conditions
  b.I32(0);  // no key steps
  b.I32(1);  // one command
  return b.bytes;
}

// A command body up to its flow count.
inline std::string CommandHead() {
  ByteBuilder b;
  // Item flag, kind, time, time factor, parallel flag, sound, sound filter, animation; the text.
  b.I32(8).I8(0).I8(kWaitKind).I16(0).I16(0).I8(0).I16(0).I8(1).I16(0);
  b.I32(1).Str("");
  b.I32(0).I32(0).I32(0);  // no movement, shot or condition part
  return b.bytes;
}

// What closes a command after its flows: its parameter count ("ウエイト" has none).
inline std::string CommandTail() { return ByteBuilder().I32(0).bytes; }

// A list of flows nesting `depth` commands (0: an empty list).
inline std::string FlowList(int depth) {
  const std::string open = ByteBuilder().I32(1).bytes + FlowHead() + CommandHead();
  const std::string close = CommandTail();
  std::string s;
  s.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + 4);
  for (int i = 0; i < depth; ++i) s += open;
  s += ByteBuilder().I32(0).bytes;  // the innermost command carries no flows
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// A list of commands nesting `depth` commands (depth >= 1): one command carrying FlowList(depth - 1).
inline std::string CommandList(int depth) {
  return ByteBuilder().I32(1).bytes + CommandHead() + FlowList(depth - 1) + CommandTail();
}

// The marked command's text, found again in the written bytes; it does not stay in the file.
constexpr char kMarker[] = "nested: the nesting goes here";

// A flow of the kind FlowList makes, one level deep, its command marked.
inline cEdFlow MarkedFlow() {
  cEdCmd cmd;
  cmd.nKind = kWaitKind;
  cmd.strText = kMarker;
  cEdFlow flow;
  flow.nTrigger = kTriggerNone;
  flow.Cmds = {cmd};
  return flow;
}

// `bytes`, written with one MarkedFlow() in them, with that flow's command nesting `depth` commands
// (depth >= 1) and its text empty; empty when the marked command is not found once, as written.
inline std::string Nest(const std::string& bytes, int depth) {
  // The command's text (an int32 length, the text and its NUL), three empty part markers, then its
  // flow count 0.
  const std::string text = ByteBuilder().Str(kMarker).bytes;
  const std::string parts = ByteBuilder().I32(0).I32(0).I32(0).bytes;
  const std::string noFlows = ByteBuilder().I32(0).bytes;
  const std::size_t at = bytes.find(text);
  if (at == std::string::npos || bytes.find(text, at + 1) != std::string::npos ||
      bytes.compare(at + text.size(), parts.size(), parts) != 0 ||
      bytes.compare(at + text.size() + parts.size(), noFlows.size(), noFlows) != 0)
    return "";
  return bytes.substr(0, at) + ByteBuilder().Str("").bytes + parts + FlowList(depth - 1) +
         bytes.substr(at + text.size() + parts.size() + noFlows.size());
}

}  // namespace nested
