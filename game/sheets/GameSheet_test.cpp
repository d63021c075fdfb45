/*
 * Checks the grid point of the nine note places and that numbers outside them give the origin.
 */
#include "game/sheets/GameSheet.h"

#include <gtest/gtest.h>

namespace {

TEST(NormalNoteData, GridPointOfEveryPlace) {
    const struct {
        int track;
        float x, y;
    } table[] = {{0, -1, 1}, {1, 0, 1},  {2, 1, 1},   {3, -1, 0}, {4, 0, 0}, {5, 1, 0},
                 {6, -1, -1}, {7, 0, -1}, {8, 1, -1}, {9, 0, 0},  {-1, 0, 0}, {12, 0, 0}};
    for (const auto& row : table) {
        EXPECT_EQ(NormalNoteData::GetDestinationPointByNoteTrack(static_cast<NormalNoteTrack>(row.track)),
                  (engine::Vector3{row.x, row.y, 0.f}))
            << "track " << row.track;
    }
    // Place 8 is column 8 % 3 - 1 = 1 and row 1 - 8 / 3 = -1.
    EXPECT_EQ(NormalNoteData(2.5f, NormalNoteTrack::RightButtom), NormalNoteData(2.5f, 1.f, -1.f));
}

}  // namespace
