/*
 * Checks what a drag does to the pieces, cells, badges and coins of a twenty-cell board, and how
 * the board repairs itself and its managers come and go. Each test builds its own `BoardWorld`,
 * puts pieces down through the cheat panel, then acts through the drag op or raw pointer events.
 * Animations and repairs need game time, so a test has to run frames before it reads their
 * results. The drag table compares the whole board, so a stray or lost piece fails a row too.
 */
#include <gtest/gtest.h>

#include "engine/Sprites.h"
#include "game/board/CellNumberColor.h"
#include "game/board/SoundManager.h"
#include "game/board/UIManager.h"
#include "tests/game/board/BoardWorld.h"

namespace mf::test {
namespace {

struct Piece {
    int tier, cell;
};

// One drag and the complete board it should leave; a cell that `after` does not name must be free.
// `lastUnlocked` is 0 unless the drag merges into a higher tier.
struct DragCase {
    const char* name;
    std::vector<Piece> pieces;
    int from, to;
    std::vector<Piece> after;  // every piece on the board afterwards
    int lastUnlocked;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class DragCases : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragCases, LeaveTheBoardAsExpected) {
    const DragCase& c = GetParam();
    BoardWorld w;
    for (const Piece& p : c.pieces) w.Spawn(p.tier, p.cell);
    // The condition picks out the refusal row by its shape, so another row with a single piece
    // dragged to cell 7 would get the flag as well.
    if (c.pieces.size() == 1 && c.to == 7) w.cell(7).IsEmpty = false;  // flagged but nothing on it
    auto r = w.Drag(c.from, c.to);
    // The op reports success even when the drop is refused or falls back on its own cell; the
    // board comparison below tells the outcomes apart.
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    w.Seconds(1.0);
    std::vector<int> expected(20, -1);
    for (const Piece& p : c.after) expected[static_cast<std::size_t>(p.cell)] = p.tier;
    EXPECT_EQ(w.Tiers(), expected);
    for (int i = 0; i < 20; ++i) {
        bool occupied = expected[static_cast<std::size_t>(i)] >= 0;
        // Cell 7 of the refusal row was flagged by hand and holds nothing, so its flag disagrees
        // with `expected` on purpose. The badge is still checked.
        if (!(c.pieces.size() == 1 && c.to == 7 && i == 7)) {
            EXPECT_EQ(w.cell(i).IsEmpty, !occupied) << "cell " << i;
        }
        if (occupied) {
            EXPECT_EQ(w.cell(i).MinionIndex, expected[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(w.cell(i).NumberImage->gameObject().activeSelf()) << "badge of cell " << i;
            EXPECT_EQ(w.PieceOn(i)->GetCell(), &w.cell(i));
        } else {
            EXPECT_FALSE(w.cell(i).NumberImage->gameObject().activeSelf()) << "badge of cell " << i;
        }
    }
    EXPECT_EQ(w.mm().LastUnlockedMinion, c.lastUnlocked);
    EXPECT_EQ(Minion::itemBeingDragged, nullptr);
}

// Tier 504 is the top, so two equal pieces of it stay where they were instead of merging. The last
// argument turns each case name into part of the test name, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Board, DragCases,
    ::testing::Values(DragCase{"MoveToAFreeCell", {{3, 0}}, 0, 6, {{3, 6}}, 0},
                      DragCase{"SwapDifferentTiers", {{1, 0}, {2, 5}}, 0, 5, {{2, 0}, {1, 5}}, 0},
                      DragCase{"MergeEqualTiers", {{0, 2}, {0, 9}}, 2, 9, {{1, 9}}, 1},
                      DragCase{"DropOnItsOwnCell", {{4, 3}}, 3, 3, {{4, 3}}, 0},
                      DragCase{"FlaggedButEmptyCellRefuses", {{0, 1}}, 1, 7, {{0, 1}}, 0},
                      DragCase{"TopTierNeverMerges", {{504, 0}, {504, 1}}, 0, 1, {{504, 0}, {504, 1}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Board, MergeOfTwoTierZeroPiecesPaysThreeProductions) {
    BoardWorld w;
    w.Spawn(0, 0);
    w.Spawn(0, 1);
    double before = w.gm().TotalCoins;
    ASSERT_TRUE(w.Drag(0, 1)["ok"].get<bool>());
    // The two spawns paid before `before` was read. The merge then adds one tier 0 production and
    // two of tier 1: 3.5 + 22.4 = 25.9.
    EXPECT_DOUBLE_EQ(w.gm().TotalCoins - before, 3.5 + 2 * 11.200000166893005);
}

TEST(Board, DragWithoutAPieceIsAnError) {
    BoardWorld w;
    auto r = w.Drag(4, 5);
    EXPECT_FALSE(r["ok"].get<bool>());
    EXPECT_EQ(r["error"], "cell 4 has no piece");
    // Both ends are wrong here: cell 0 is empty and 99 lies beyond the twenty cells, so just the
    // refusal is checked and not its message.
    EXPECT_FALSE(w.Drag(0, 99)["ok"].get<bool>());
}

TEST(Board, SecondFingerCancelsTheDragAndThePieceReturns) {
    BoardWorld w;
    w.Spawn(0, 0);
    w.Spawn(0, 1);
    EventSystem& ev = w.scene().events();
    Vec2 start = w.PieceOn(0)->gameObject().WorldPosition();
    ev.PointerDown(0, start);
    // Moving the finger 40 units is enough to turn the press into a drag, which the assertion
    // confirms before the second finger comes in.
    ev.PointerMove(0, start + Vec2{0, 40});
    ASSERT_TRUE(w.PieceOn(0)->IsDragging());
    ev.PointerDown(1, {10, 10});
    ev.PointerMove(0, start + Vec2{0, 80});
    EXPECT_FALSE(w.PieceOn(0)->IsDragging());
    // The first finger lets go over an equal piece. Were the drag still alive, the two would merge
    // into tier 1; both cells keeping tier 0 shows that it was cancelled.
    ev.PointerUp(0, w.cell(1).gameObject().WorldRect().Center());
    ev.PointerUp(1, {10, 10});
    w.Seconds(1.0);
    EXPECT_EQ(w.Tiers()[0], 0);
    EXPECT_EQ(w.Tiers()[1], 0);
    EXPECT_EQ(w.PieceOn(0)->gameObject().rect.anchoredPosition, Minion::kRestOffset);
}

TEST(Board, DraggingHighlightsCellsOfTheSameTier) {
    BoardWorld w;
    w.Spawn(2, 0);
    w.Spawn(2, 5);
    w.Spawn(3, 6);
    EventSystem& ev = w.scene().events();
    Vec2 start = w.PieceOn(0)->gameObject().WorldPosition();
    ev.PointerDown(0, start);
    ev.PointerMove(0, start + Vec2{0, 40});
    EXPECT_TRUE(w.cell(5).SelectedGO->activeSelf());
    EXPECT_FALSE(w.cell(6).SelectedGO->activeSelf());
    EXPECT_FALSE(w.cell(0).NumberImage->gameObject().activeSelf()) << "the dragged piece's badge hides";
    // No frame runs after the release, so the highlight and the badge must be put right by the
    // pointer event itself.
    ev.PointerUp(0, start + Vec2{0, 40});
    EXPECT_FALSE(w.cell(5).SelectedGO->activeSelf());
    EXPECT_TRUE(w.cell(0).NumberImage->gameObject().activeSelf());
}

TEST(Badge, ShowsTheTierNumberOnItsColourAndMaxOnTheTopTier) {
    BoardWorld w;
    SpriteRegistry& sprites = w.app().sprites();
    struct Row {
        int tier;
        const char* text;
        const char* sprite;
    };
    // The label is the tier plus one, except `max` on 504. The sprite number is the tier modulo
    // 12: 23 gives 11, and 500 gives 8 because 41 × 12 = 492.
    const Row rows[] = {{0, "1", "Badge_0"},    {11, "12", "Badge_11"},  {12, "13", "Badge_0"},
                        {23, "24", "Badge_11"}, {500, "501", "Badge_8"}, {504, "max", "Badge_0"}};
    for (const Row& r : rows) {
        w.cell(0).DisplayNumber(r.tier);
        EXPECT_EQ(w.cell(0).NumberText->text, r.text) << r.tier;
        EXPECT_EQ(sprites.Name(w.cell(0).NumberImage->sprite), r.sprite) << r.tier;
    }
}

TEST(Badge, TierBeyondTheRosterIsTheWrongIndexError) {
    BoardWorld w;
    // Blocks of twelve are tried while they start inside the roster, so 505 to 515 still get one.
    for (int tier : {516, 600, -1}) {
        // Cleared on each pass, so that the message found below belongs to this tier and not to
        // the one before.
        Log::Clear();
        // A result of 0 means that no sprite was found. 516 is 43 × 12, the first block of twelve
        // to start past the top tier 504.
        EXPECT_EQ(Engine::CellNumberColor::Instance->GetSprite(tier), 0) << tier;
        EXPECT_TRUE(w.Logged("CellNumberColor:: wrong index, it should never happens")) << tier;
    }
}

TEST(Repair, RebuildsAVanishedPieceFromTheBadge) {
    BoardWorld w;
    w.Spawn(6, 3);
    // The piece is destroyed without going through the board, which leaves the cell marked as
    // taken with nothing on it. Two seconds are enough for the repair to notice and put a tier 6
    // piece back.
    w.scene().Destroy(&w.PieceOn(3)->gameObject());
    w.Frames(1);
    ASSERT_FALSE(w.cell(3).HasOccupant());
    w.Seconds(2.0);
    EXPECT_TRUE(w.Logged("FIX EMPTY CELL BUG. CELL #3"));
    ASSERT_NE(w.PieceOn(3), nullptr);
    EXPECT_EQ(w.PieceOn(3)->Index, 6);
    EXPECT_FALSE(w.cell(3).IsEmpty);
}

TEST(Repair, FreesACellWhoseBadgeIsHiddenAndThatHoldsNothing) {
    BoardWorld w;
    // Only the flag is set, so there is no visible badge to tell a tier. The repair therefore
    // frees the cell, unlike the test above, where it rebuilds the piece.
    w.cell(8).IsEmpty = false;
    w.Seconds(2.1);
    EXPECT_TRUE(w.cell(8).IsEmpty);
    EXPECT_EQ(w.PieceOn(8), nullptr);
}

TEST(Singletons, ADuplicateManagerIsReportedAndDestroyed) {
    BoardWorld w;
    GameManager* first = GameManager::Instance;
    GameObject* dup = w.scene().CreateObject("SecondGameManager");
    // The complaint is logged as soon as the component is added, but the extra object is gone only
    // after a frame has run. The first manager stays the instance throughout.
    dup->AddComponent<GameManager>();
    EXPECT_TRUE(w.Logged("An instance of this singleton already exists."));
    w.Frames(1);
    EXPECT_EQ(GameManager::Instance, first);
    EXPECT_EQ(w.scene().FindByName("SecondGameManager"), nullptr);
}

TEST(Singletons, AreClearedWhenTheSceneGoes) {
    {
        BoardWorld w;
        EXPECT_NE(GameManager::Instance, nullptr);
    }
    // The world has left its scope here. An instance pointer that stayed set would dangle into the
    // next test.
    EXPECT_EQ(GameManager::Instance, nullptr);
    EXPECT_EQ(MinionsManager::Instance, nullptr);
    EXPECT_EQ(Map::Instance, nullptr);
    EXPECT_EQ(UIManager::Instance, nullptr);
}

TEST(Sounds, CueByNameIgnoresCaseAndAnUnknownNameIsAnError) {
    BoardWorld w;
    // Throws away the sounds of startup, so the list below holds just the cue asked for. It comes
    // back in its own spelling, whatever case the caller used.
    w.app().nullAudio()->TakePlayed();
    SoundManager::Instance->PlaySound("minionmerge");
    SoundManager::Instance->PlaySound("NOT_A_CUE");
    EXPECT_EQ(w.app().nullAudio()->TakePlayed(), std::vector<std::string>{"MinionMerge"});
    EXPECT_TRUE(w.Logged("SoundManager: 'NOT_A_CUE' names no sound"));
}

}  // namespace
}  // namespace mf::test
