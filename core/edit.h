#pragma once
// Edit records and the undo and redo stacks.
//
// Every structural change of the data is one EditRecord performed by
// CCrevonAppCore::ExecuteEdit, which leaves the step that undoes it in the
// same record. Undo and redo perform a record taken from one stack and push
// what it leaves onto the other.
//
// A record carries a point, a member and a data set. Their image bytes are
// shared with the data (immutable buffers), so a record costs the fixed
// fields of what it carries, never the images.

#include <cstdint>
#include <vector>

#include "crevonappcore.h"
#include "records.h"

enum EditOp : int32_t {
    EDIT_DELETE = 0,        // remove the point or member at the indices
    EDIT_ADD = 1,           // append a new member, or append the record's data set
    EDIT_COPY = 2,          // put the point or member at the indices on the clipboard
    EDIT_PASTE = 3,         // replace the item at the indices by the clipboard item
    EDIT_REPLACE = 4,       // replace the item at the indices (or all) by the record's own
    EDIT_CUT = 5,           // EDIT_COPY, then EDIT_DELETE
    EDIT_INSERT_CLIP = 6,   // insert the clipboard item before the index
    EDIT_ADD_CLIP = 7,      // insert the clipboard item after the index
    EDIT_INSERT_SAVED = 8,  // insert the record's own item before the index
    EDIT_ADD_SAVED = 9,     // insert the record's own item after the index
};

enum EditLevel : int32_t {
    LEVEL_POINT = 0,    // one point: member index and point index
    LEVEL_MEMBER = 1,   // one member: member index
    LEVEL_DATASET = 2,  // the whole member array
};

struct EditRecord {
    int32_t op = EDIT_DELETE;
    int32_t level = LEVEL_POINT;
    int32_t pointIndex = -1;
    int32_t memberIndex = -1;
    int32_t hasData = 0;   // 1: EDIT_ADD at LEVEL_DATASET appends dataSet
    PointRecord point;
    MemberRecord member;
    DataSet dataSet;

    // Frees the carried point's image, the member's points and the data
    // set's members; the other fields stay.
    void Clear();
};

struct EditStack {
    int32_t count = 0;                // records.size()
    std::vector<EditRecord> records;  // oldest first

    void RemoveAll();
};
