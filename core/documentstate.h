#pragma once
// Small records the document keeps for its views: the current member and
// point, the save-images choices, and the update hint of tick changes.

#include <cstdint>
#include <string>

enum SelectionKind : int32_t {
    SEL_NONE = 0,
    SEL_MEMBER = 1,
    SEL_POINT = 2,
};

// memberIndex indexes the members of the current data set, pointIndex that
// member's points; -1 is none. Readers check both against the data first.
struct SelectionState {
    int32_t kind = SEL_NONE;
    int32_t memberIndex = -1;
    int32_t pointIndex = -1;
};

enum OverlayTarget : int32_t {
    TARGET_IMAGE_FILES = 0,
    TARGET_WORD = 1,
};

// The save-images choices. The first four fields, in this order, are the
// overlay flags of a rendered point image (nonzero: drawn).
struct OverlayOptions {
    int32_t ruler = 1;
    int32_t widthMark = 1;
    int32_t widthValue = 1;
    int32_t pointInfo = 0;
    int32_t target = TARGET_WORD;
    std::string folder;
};

// Update hint: only tick states changed. Every other refresh sends 0.
constexpr intptr_t HINT_CHECKS_ONLY = 101;
