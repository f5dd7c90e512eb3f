// Transforms: world and local values through a hierarchy, re-parenting in both modes, sibling
// order, path lookup, and the anchor layout of rect transforms.
#include "SceneFixture.h"

#include "engine/core/RectTransform.h"

using namespace engine;
using enginetest::SceneTest;

namespace {
// The tolerance is absolute and applies to each component, which leaves room for the rounding that
// rotations and matrix inverses add. The first argument selects the Vec3 or Vec2 overload, so
// callers can pass the expected value as a bare brace list.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
void expectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
} // namespace

class TransformTest : public SceneTest {};

TEST_F(TransformTest, WorldValuesFollowTheParentAndCachesRefreshWhenAnAncestorMoves) {
    GameObject* parent = GameObject::create("parent");
    GameObject* child = GameObject::create("child", &parent->transform());
    Transform& p = parent->transform();
    Transform& c = child->transform();
    p.setLocalPosition({10, 0, 0});
    p.setLocalEulerAngles({0, 0, 90});
    p.setLocalScale({2, 2, 2});
    c.setLocalPosition({1, 0, 0});

    // Rotated 90 degrees about z and doubled: local +x becomes world +y, two units long.
    expectNear(c.position(), {10, 2, 0});
    expectNear(c.lossyScale(), {2, 2, 2});
    expectNear(c.right(), {0, 1, 0});
    expectNear(p.inverseTransformPoint(c.position()), {1, 0, 0});

    // The child's cached matrix must notice the grandparent-level change.
    (void)c.localToWorldMatrix();
    // The read just above filled the child's cache, so a stale matrix would still answer {10, 2,
    // 0} here. With the parent at the origin only the rotated, doubled offset {0, 2, 0} remains.
    p.setLocalPosition({0, 0, 0});
    expectNear(c.position(), {0, 2, 0});

    // A world position is stored as a local one by undoing the parent: turning {4, 4, 4} back by
    // 90 degrees gives {4, -4, 4}, and halving it gives {2, -2, 2}.
    c.setPosition({4, 4, 4});
    expectNear(c.position(), {4, 4, 4});
    expectNear(c.localPosition(), {2, -2, 2});
}

TEST_F(TransformTest, ReparentingKeepsEitherTheWorldPlacementOrTheLocalLayout) {
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    b->transform().setLocalPosition({5, 0, 0});
    b->transform().setLocalEulerAngles({0, 90, 0});
    b->transform().setLocalScale({2, 2, 2});

    GameObject* kept = GameObject::create("kept");
    kept->transform().setLocalPosition({1, 2, 3});
    // With true the local values are recomputed against b. Its scale of 2 and its turn about y
    // must both be cancelled, so the world scale stays 1 and forward stays +z.
    kept->transform().setParent(&b->transform(), true);
    expectNear(kept->transform().position(), {1, 2, 3});
    expectNear(kept->transform().lossyScale(), {1, 1, 1});
    expectNear(kept->transform().forward(), {0, 0, 1});

    GameObject* local = GameObject::create("local", &a->transform());
    local->transform().setLocalPosition({1, 2, 3});
    // With false the local numbers stay as they are and the world placement changes, so the
    // expected position is b's own mapping of the same point.
    local->transform().setParent(&b->transform(), false);
    expectNear(local->transform().localPosition(), {1, 2, 3});
    expectNear(local->transform().position(), b->transform().transformPoint({1, 2, 3}));
    // Both child lists must be updated: a loses its only child, and b now holds "kept" and
    // "local".
    EXPECT_EQ(a->transform().childCount(), 0);
    EXPECT_EQ(b->transform().childCount(), 2);

    // Back to the root keeps the world position too.
    Vec3 before = local->transform().position();
    // Without a second argument, setParent keeps the world placement.
    local->transform().setParent(nullptr);
    expectNear(local->transform().position(), before);
    EXPECT_EQ(local->transform().parent(), nullptr);
    EXPECT_EQ(local->scene(), SceneManager::activeScene());
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnAncestor) {
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b", &a->transform());
    // The capture has to exist before the calls whose messages it counts.
    LogCapture log;
    // b is already a child of a, so this would close a loop in the hierarchy. The next call is the
    // shortest such loop, an object under itself.
    a->transform().setParent(&b->transform());
    a->transform().setParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    // Each refused call logs once and leaves the existing links untouched.
    EXPECT_EQ(log.count("setParent refused"), 2);
}

TEST_F(TransformTest, SiblingOrderMovesAndClamps) {
    GameObject* root = GameObject::create("root");
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c", "d"})
        kids.push_back(GameObject::create(n, &root->transform()));
    // Joins the child names in sibling order. The kids vector keeps the creation order, so kids[3]
    // stays "d" however the siblings are moved.
    auto order = [&] {
        std::string s;
        for (int i = 0; i < root->transform().childCount(); ++i)
            s += root->transform().child(i)->gameObject().name();
        return s;
    };
    kids[3]->transform().setAsFirstSibling();
    EXPECT_EQ(order(), "dabc");
    kids[3]->transform().setAsLastSibling();
    EXPECT_EQ(order(), "abcd");
    // The index is the place in the finished list: "a" leaves the front of "abcd" and ends up at
    // position 2, giving "bcad".
    kids[0]->transform().setSiblingIndex(2);
    EXPECT_EQ(order(), "bcad");
    // "b" is already first, so clamping -5 to 0 changes nothing.
    kids[1]->transform().setSiblingIndex(-5);
    EXPECT_EQ(order(), "bcad");
    EXPECT_EQ(kids[0]->transform().siblingIndex(), 2);
    // Four children make 0 to 3 the valid indices. Outside them child() answers null and does not
    // clamp as setSiblingIndex does.
    EXPECT_EQ(root->transform().child(4), nullptr);
    EXPECT_EQ(root->transform().child(-1), nullptr);
}

TEST_F(TransformTest, FindWalksSlashPathsThroughInactiveChildren) {
    GameObject* dialog = GameObject::create("dialog");
    GameObject* caption = GameObject::create("caption", &dialog->transform());
    GameObject* close = GameObject::create("close_button", &caption->transform());
    // This also makes close_button inactive in the hierarchy, though its own flag is never
    // touched.
    caption->setActive(false);

    EXPECT_EQ(dialog->find("caption/close_button"), close);
    // Empty segments from doubled or trailing slashes are skipped.
    EXPECT_EQ(dialog->find("caption//close_button/"), close);
    EXPECT_EQ(dialog->find(""), dialog);
    EXPECT_EQ(close->find("../.."), dialog);
    EXPECT_EQ(dialog->find("caption/missing"), nullptr);
    EXPECT_EQ(dialog->find("close_button"), nullptr); // only direct children per segment
    // A scene path starts with the name of a root object, whereas GameObject::find starts below
    // the object it is called on.
    EXPECT_EQ(SceneManager::activeScene()->findPath("dialog/caption/close_button"), close);

    // The scene-wide lookup skips inactive objects.
    EXPECT_EQ(GameObject::findInScene("close_button"), nullptr);
    // Only the parent is switched back on, so the lookup must judge the state inherited from the
    // ancestors.
    caption->setActive(true);
    EXPECT_EQ(GameObject::findInScene("close_button"), close);
}

TEST_F(TransformTest, RectLayoutFollowsAnchorsPivotAndTheParentsSize) {
    GameObject* canvas = GameObject::create("canvas", nullptr, true);
    RectTransform* root = canvas->rectTransform();
    ASSERT_NE(root, nullptr);
    root->setSizeDelta({540, 960});

    // Stretched along x with 20-pixel margins, 100 high, hanging from the top edge.
    GameObject* bar = GameObject::create("bar", &canvas->transform(), true);
    RectTransform* r = bar->rectTransform();
    r->setAnchorMin({0, 1});
    r->setAnchorMax({1, 1});
    r->setPivot({0.5f, 1});
    // The size is the anchor span plus sizeDelta. In x the anchors span the full 540, giving 540 -
    // 40 = 500; in y they coincide, giving 0 + 100.
    r->setSizeDelta({-40, 100});
    r->setAnchoredPosition({0, -10});

    Rect rect = r->rect();
    EXPECT_FLOAT_EQ(rect.width, 500);
    EXPECT_FLOAT_EQ(rect.height, 100);
    // The canvas is centred on its origin, so its top edge is at 960 / 2 = 480. The pivot sits on
    // the bar's top edge, 10 below that.
    expectNear(r->localPosition().xy(), {0, 470});
    Vec3 corners[4];
    r->worldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right; the height of 100 puts the bottom
    // at 470 - 100 = 370.
    expectNear(corners[0], {-250, 370, 0});
    expectNear(corners[2], {250, 470, 0});
    // Offsets are measured from the anchors to the matching corners: -250 - (-270) = 20 and 370 -
    // 480 = -110 for the minimum.
    expectNear(r->offsetMin(), {20, -110});
    expectNear(r->offsetMax(), {-20, -10});

    // A resized parent lays the child out again.
    root->setSizeDelta({1080, 1920});
    EXPECT_FLOAT_EQ(r->rect().width, 1040);
    expectNear(r->transform().position().xy(), {0, 950});

    // The anchors stay stretched, so the wanted width is reached through sizeDelta: 300 - 1080 =
    // -780.
    r->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(r->rect().width, 300);
    EXPECT_FLOAT_EQ(r->sizeDelta().x, -780);

    // Setting the local position goes through the anchored position.
    r->setLocalPosition({10, 0, 5});
    expectNear(r->anchoredPosition(), {10, -960});
    EXPECT_FLOAT_EQ(r->localPosition().z, 5);
}

TEST_F(TransformTest, RectReparentedKeepingWorldPlacementKeepsItsSize) {
    GameObject* big = GameObject::create("big", nullptr, true);
    big->rectTransform()->setSizeDelta({400, 400});
    GameObject* small = GameObject::create("small", nullptr, true);
    small->rectTransform()->setSizeDelta({100, 100});
    // The offset gives the two parents different origins, so a position that was merely copied
    // would show up as a shift.
    small->transform().setLocalPosition({30, 30, 0});

    GameObject* fill = GameObject::create("fill", &big->transform(), true);
    RectTransform* f = fill->rectTransform();
    f->setAnchorMin({0, 0});
    f->setAnchorMax({1, 1});
    f->setSizeDelta({0, 0});
    Vec3 before = f->position();

    // Against a parent only 100 wide, stretched anchors need a sizeDelta of 400 - 100 = 300 to
    // keep the width at 400.
    f->setParent(&small->transform(), true);
    EXPECT_FLOAT_EQ(f->rect().width, 400);
    expectNear(f->position(), before);

    f->setParent(&big->transform(), false);
    EXPECT_FLOAT_EQ(f->rect().width, 400 + 400 - 100); // local values kept, new parent's size
}

TEST_F(TransformTest, ZeroSizeRectsDoNotDivideByZero) {
    GameObject* canvas = GameObject::create("canvas", nullptr, true);
    canvas->rectTransform()->setSizeDelta({0, 0}); // a minimized window
    GameObject* child = GameObject::create("child", &canvas->transform(), true);
    RectTransform* r = child->rectTransform();
    r->setAnchorMin({0, 0});
    r->setAnchorMax({1, 1});
    r->setSizeDelta({0, 0});
    r->setPivot({0.25f, 0.75f});

    // Normalizing divides by the rect's size, which is zero here. The answer is then the pivot,
    // whatever point was asked for.
    Vec2 n = r->localToNormalized({3, 4});
    EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y));
    expectNear(n, {0.25f, 0.75f});
    Vec3 p = r->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    // A zero scale makes the parent's matrix singular; keeping the world placement must
    // still give finite values.
    canvas->transform().setLocalScale({0, 0, 0});
    GameObject* other = GameObject::create("other", nullptr, true);
    other->rectTransform()->setParent(&canvas->transform(), true);
    // No exact values are expected, since no local scale can restore a world size under a
    // zero-scaled parent.
    Vec3 s = other->transform().localScale();
    Vec3 q = other->transform().localPosition();
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(q.x) && std::isfinite(q.y));
}
