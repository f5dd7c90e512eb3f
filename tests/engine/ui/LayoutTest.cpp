// Layout groups and the content size fitter: where children land for the padding, spacing,
// alignment and size control the window templates use.
#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>

using namespace engine;
using uitest::UiTest;

namespace {

// A child's rect in its parent's space, measured from the parent's top-left corner (x right,
// y down), the way layouts are specified.
Rect placed(const RectTransform& child) {
    // localPosition is the child's pivot in the parent's space, and each rect is relative to its
    // own pivot, so adding the two gives the child's edges in parent space.
    const auto* parent = child.gameObject().parentObject()->rectTransform();
    const Rect p = parent->rect();
    const Vec3 local = child.localPosition();
    const Rect r = child.rect();
    const float left = local.x + r.x - p.x;
    // Local y points up, so the distance down from the top is the parent's yMax minus the child's
    // top edge. With a parent yMax of 200 and a child top edge at 170, the answer is 30.
    const float top = p.yMax() - (local.y + r.yMax());
    return {left, top, r.width, r.height};
}

// Compares within 0.001 to absorb float rounding, and prints both rects on failure so a wrong
// placement can be read directly from the log.
testing::AssertionResult near(const Rect& a, const Rect& e) {
    const auto close = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
    if (close(a.x, e.x) && close(a.y, e.y) && close(a.width, e.width) && close(a.height, e.height))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "placed at " << a.x << "," << a.y << " " << a.width << "x" << a.height
           << ", expected " << e.x << "," << e.y << " " << e.width << "x" << e.height;
}

class LayoutTest : public UiTest {
  protected:
    // Adds a child whose LayoutElement carries the sizes the group reads. With flexW left at -1
    // the child claims no share of spare width, as the row test shows before it sets 1.
    RectTransform* child(GameObject* parent, const char* name, float prefW, float prefH,
                         float flexW = -1) {
        auto* o = GameObject::create(name, &parent->transform(), true);
        auto& e = o->addComponent<LayoutElement>();
        e.setPreferredSize(prefW, prefH);
        e.setFlexibleSize(flexW, -1);
        return o->rectTransform();
    }
};

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingSpacingAndControlledWidths) {
    auto* panel = element("panel", {270, 480}, {300, 400});
    auto& group = panel->addComponent<VerticalLayoutGroup>();
    group.setPadding({10, 20, 30, 40}); // left, right, top, bottom
    group.setSpacing(5);
    group.setChildForceExpand(true, false);
    auto* a = child(panel, "a", 100, 50);
    auto* b = child(panel, "b", 120, 60);
    frames(1);
    // Both get the inner width, 300 - 10 - 20 = 270, in place of their preferred 100 and 120. b
    // starts at 30 + 50 + 5 = 85, and the spare height stays empty because vertical expansion is
    // off.
    EXPECT_TRUE(near(placed(*a), {10, 30, 270, 50}));
    EXPECT_TRUE(near(placed(*b), {10, 85, 270, 60}));
    // Totals an enclosing group or fitter reads.
    EXPECT_FLOAT_EQ(group.totalPreferredSize(1), 30 + 50 + 5 + 60 + 40);
    // Across the stacking axis the widest child counts, not the sum: 120 plus the side padding.
    EXPECT_FLOAT_EQ(group.totalPreferredSize(0), 10 + 120 + 20);

    // Inactive and ignoring children take no room.
    auto* c = child(panel, "c", 10, 10);
    // With a inactive and c ignored, b is the only child laid out and moves up to the top padding
    // at 30, with no spacing left over from a.
    c->gameObject().getComponent<LayoutElement>()->setIgnoreLayout(true);
    a->gameObject().setActive(false);
    frames(1);
    EXPECT_TRUE(near(placed(*b), {10, 30, 270, 60}));
}

TEST_F(LayoutTest, HorizontalGroupAlignsLeftoverSpaceAndSharesFlexibleSpace) {
    auto* row = element("row", {270, 480}, {400, 100});
    auto& group = row->addComponent<HorizontalLayoutGroup>();
    group.setSpacing(10);
    group.setChildForceExpand(false, false);
    group.setChildAlignment(LayoutGroup::Alignment::MiddleCenter);
    auto* a = child(row, "a", 100, 40);
    auto* b = child(row, "b", 80, 60);
    frames(1);
    // 190 wide in 400: 105 on each side; heights centred in 100.
    EXPECT_TRUE(near(placed(*a), {105, 30, 100, 40}));
    // b follows a at 105 + 100 + 10 = 215, and its top is (100 - 60) / 2 = 20.
    EXPECT_TRUE(near(placed(*b), {215, 20, 80, 60}));

    // A flexible child takes all the leftover width.
    b->gameObject().getComponent<LayoutElement>()->setFlexibleSize(1, -1);
    frames(1);
    // The row has 400 - 100 - 10 - 80 = 210 to spare, so b grows to 290. Nothing is left to
    // centre, which is why a moves to 0; heights are unaffected.
    EXPECT_TRUE(near(placed(*a), {0, 30, 100, 40}));
    EXPECT_TRUE(near(placed(*b), {110, 20, 290, 60}));
}

TEST_F(LayoutTest, GridFillsRowsFromTheCornerAndFitterSizesTheContent) {
    auto* content = element("content", {270, 480}, {340, 10});
    auto& grid = content->addComponent<GridLayoutGroup>();
    grid.setCellSize({100, 80});
    grid.setSpacing({10, 20});
    grid.setPadding({5, 5, 5, 5});
    grid.setConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    // Only the height is fitted, so the width stays 340 while the starting height of 10 is
    // replaced.
    content->addComponent<ContentSizeFitter>().setFit(ContentSizeFitter::FitMode::Unconstrained,
                                                      ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(GameObject::create("cell", &content->transform(), true)->rectTransform());
    frames(1);
    // Columns step by 100 + 10 and rows by 80 + 20, so cell 2 sits at 5 + 220 = 225, cell 3 opens
    // the second row at 105, and cell 6 stands alone in the third at 205.
    EXPECT_TRUE(near(placed(*cells[0]), {5, 5, 100, 80}));
    EXPECT_TRUE(near(placed(*cells[2]), {225, 5, 100, 80}));
    EXPECT_TRUE(near(placed(*cells[3]), {5, 105, 100, 80}));
    EXPECT_TRUE(near(placed(*cells[6]), {5, 205, 100, 80}));
    // Three rows: the fitter grew the content to hold them.
    EXPECT_FLOAT_EQ(content->rectTransform()->rect().height, 5 + 3 * 80 + 2 * 20 + 5);

    grid.setStartCorner(GridLayoutGroup::Corner::UpperRight);
    frames(1);
    // The first cell takes the old third column, at 225 and not 235: the columns need 320 of the
    // 330 inside the padding, and the spare 10 stays on the right.
    EXPECT_TRUE(near(placed(*cells[0]), {225, 5, 100, 80}));
}

TEST_F(LayoutTest, ZeroSizeParentGivesFiniteRects) {
    // Zero sizes, zero cells and a flexible child with no space to share are inputs where a
    // careless division would give NaN or infinity. Only finiteness is checked, not where the
    // children land.
    auto* panel = element("panel", {0, 0}, {0, 0});
    auto& grid = panel->addComponent<GridLayoutGroup>();
    grid.setCellSize({0, 0});
    auto* a = child(panel, "a", 10, 10);
    auto* row = element("row", panel, {0, 0}, {0, 0});
    row->addComponent<HorizontalLayoutGroup>();
    auto* b = child(row, "b", 0, 0, 1);
    frames(1);
    for (const RectTransform* rt : {a, b}) {
        const Vec3 p = rt->localPosition();
        const Rect r = rt->rect();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r.width) &&
                    std::isfinite(r.height));
    }
}

} // namespace
