// The vocabulary of the character and screen effects: per kind five parameter rows (label, range,
// default), row kind * 5 + slot. The readers of old effect files take the roughness defaults from
// here; the rest names things for people.
#pragma once
#include <string>
#include <vector>

#include "records/label_row.h"

constexpr int kCharaFxKinds = 17;  // 0 (none) .. 16
constexpr int kScrFxKinds = 14;    // 0 (none) .. 13
constexpr int kFxParamSlots = 5;

extern const std::vector<cLabelRow> CharaFxParams;
extern const std::vector<cLabelRow> ScrFxParams;

// Kind names, row i naming kind i + 1, closed by an empty string.
extern const std::vector<std::string> CharaFxNames;
extern const std::vector<std::string> ScrFxNames;
// Per kind i + 1 the speed note: the Direct3D line and the DirectDraw line, joined by a line feed;
// closed by an empty string.
extern const std::vector<std::string> CharaFxSpeedNotes;
extern const std::vector<std::string> ScrFxSpeedNotes;

// The row of a kind's parameter slot; the empty row of kind 0 for a kind or slot outside the table.
const cLabelRow& CharaFxParam(int kind, int slot);
const cLabelRow& ScrFxParam(int kind, int slot);
