// A running character with two targets and a protagonist, for the code language tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "stage/code_error.h"
#include "stage/code_paren.h"
#include "stage/run_code.h"
#include "support/code_fake_host.h"

class CodeTest : public ::testing::Test {
 public:
  CodeTest() {
    tg.hp = 12;
    tg2.hp = 13;
    pl.hp = 14;
    me.targets[0] = &tg;
    me.targets[2] = &tg2;
    host.protagonist = &pl;
  }
  // The value of a text, as EvalParen gives it; the error flag tells whether it failed.
  std::int32_t Eval(const std::string& text) {
    g_bCodeError = 0;
    return EvalParen(text, AsChara(me), host);
  }
  int Run(const std::string& text) { return RunCode(text, AsChara(me), host); }

  FakeChara me, tg, tg2, pl;
  FakeCodeHost host;
};
