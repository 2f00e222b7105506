// The start-up step that reads the database and derives its run-time tables.
#pragma once

// Loads Database; on success makes the effect working copies, the two frame-sequence tables and
// the effect-state templates and returns 1. On failure both messages have been shown (the file's
// and "データベースの読み込みに失敗…") and the result is 0: start-up cannot go on.
int SetUpDatabase();
