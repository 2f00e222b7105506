// The "コードの実行" command: evaluates the author's code text for the character that runs it.
#pragma once
#include <cstdint>
#include <string>

class cChara;
class cCodeHost;

// 1 when the text was evaluated without an error, 0 otherwise (what was assigned before the error
// stays assigned). A change of the character's HP or SP is shown on its gauges when all went well.
int RunCode(const std::string& text, cChara* chara, cCodeHost& host);

// What running the text once costs, counted in commands: its evaluation takes time in proportion to
// the bytes that are run, up to a command's worth for every two of them (a text of nested groups or
// of sums, the slowest to evaluate), so a stage's budget of commands also bounds the code it runs.
std::int64_t CodeCost(const std::string& text);
