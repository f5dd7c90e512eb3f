// Templates: typed fields, nested instances with overrides, references, and damaged content,
// which is logged and skipped without losing the rest of the tree.
#include "SceneFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"

using namespace engine;
using enginetest::Journal;
using enginetest::SceneTest;

namespace {
enum class Mode { Once, Loop };

struct Fields : Component {
    // Nonzero defaults let the tests tell a value that was kept from one that was reset to zero.
    int mCount = 7;
    float mSpeed = 1.5f;
    bool mFlag = false;
    std::string mText = "default";
    Vec2 mV2;
    Vec3 mV3;
    Vec4 mV4;
    Color mColor;
    Quat mTurn;
    std::vector<float> mFloats;
    std::vector<int> mInts;
    std::vector<std::string> mWords;
    Mode mMode = Mode::Once;
    std::string mSprite;
    Ref<GameObject> mTarget;
    Ref<Journal> mJournal;
    // What onCreate saw: fields and references must already be in place.
    bool mSawTarget = false;
    int mCountAtCreate = -1;

    // Doubles the value, so a test can tell that the text went through the setter: 2.5 is stored
    // as 5, where a direct write would leave 2.5.
    void setSpeed(float s) { mSpeed = s * 2.0f; }
    void onCreate() override {
        mSawTarget = static_cast<bool>(mTarget);
        mCountAtCreate = mCount;
    }
};

// Fields can be bound to a member, to a setter, to an enum with its list of names, or to a
// function that parses the text itself. The names given here are those the attributes use and
// those the log messages quote, as in Fields.count.
void registerFields() {
    ComponentRegistry::add<Fields>("Fields")
        .field("count", &Fields::mCount)
        .field("speed", &Fields::setSpeed)
        .field("flag", &Fields::mFlag)
        .field("text", &Fields::mText)
        .field("v2", &Fields::mV2)
        .field("v3", &Fields::mV3)
        .field("v4", &Fields::mV4)
        .field("color", &Fields::mColor)
        .field("turn", &Fields::mTurn)
        .field("floats", &Fields::mFloats)
        .field("ints", &Fields::mInts)
        .field("words", &Fields::mWords)
        .enumField("mode", &Fields::mMode, {{"once", Mode::Once}, {"loop", Mode::Loop}})
        .custom("sprite",
                [](Fields& f, std::string_view v) {
                    // Returning false reports the text as a bad value, which is logged, and leaves
                    // mSprite as it was.
                    if (v.empty())
                        return false;
                    f.mSprite = std::string(v);
                    return true;
                })
        .field("target", &Fields::mTarget)
        .field("journal", &Fields::mJournal);
}
} // namespace

class TemplateTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        registerFields();
    }
};

TEST_F(TemplateTest, FieldsOfEveryKindAreReadFromText) {
    // Both references name an object that comes later in the text, so they cannot be resolved
    // while the component is being read.
    Resources::setMemory("t/fields", R"(
<object name="root">
  <component type="Fields" count="-3" speed="2.5" flag="yes" text="a &amp; b" v2="1,2" v3="1,2,3"
             v4="1,2,3,4" color="#ff000080" turn="0,90,0" floats="0.5, 1.5" ints="1,2,3"
             words="a, b ,c" mode="loop" sprite="ui/panel" target="child" journal="child" />
  <object name="child"><component type="Journal" label="kid" /></object>
</object>)");
    GameObject* go = instantiate("t/fields");
    ASSERT_NE(go, nullptr);
    Fields* f = go->getComponent<Fields>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->mCount, -3);
    EXPECT_FLOAT_EQ(f->mSpeed, 5.0f); // through the setter
    EXPECT_TRUE(f->mFlag);
    EXPECT_EQ(f->mText, "a & b");
    EXPECT_EQ(f->mV2, Vec2(1, 2));
    EXPECT_EQ(f->mV3, Vec3(1, 2, 3));
    EXPECT_EQ(f->mV4, Vec4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(f->mColor.r, 1.0f);
    // The alpha pair 80 is hexadecimal for 128, so alpha is 128/255, about 0.502.
    EXPECT_NEAR(f->mColor.a, 128.0f / 255.0f, 1e-6);
    // A turn of 90 degrees about Y carries +Z onto +X, so x becomes 1.
    EXPECT_NEAR((f->mTurn * Vec3(0, 0, 1)).x, 1.0f, 1e-5);
    EXPECT_EQ(f->mFloats, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(f->mInts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->mWords, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(f->mMode, Mode::Loop);
    EXPECT_EQ(f->mSprite, "ui/panel");
    GameObject* child = go->find("child");
    EXPECT_EQ(f->mTarget.get(), child);
    // The same path serves both fields; for a Ref to a component, the component is looked up on
    // the object found.
    EXPECT_EQ(f->mJournal.get(), child->getComponent<Journal>());
    EXPECT_EQ(child->getComponent<Journal>()->mLabel, "kid");
    EXPECT_TRUE(f->mSawTarget);
    EXPECT_EQ(f->mCountAtCreate, -3);
}

TEST_F(TemplateTest, BadValuesKeepDefaultsAndAreLogged) {
    struct Case {
        const char* attribute;
        const char* expected;
    };
    // The text must fit the field whole: "1.5" is not cut to 1 for an int, "nan" and "1e99" are
    // refused for a float, a vector refuses too few or too many parts, and one bad item refuses a
    // whole list, so "1,x" leaves mInts empty. An enum takes its registered names and not a
    // number.
    const Case cases[] = {
        {R"(count="seven")", "Fields.count"},
        {R"(count="1.5")", "Fields.count"},
        {R"(speed="fast")", "Fields.speed"},
        {R"(speed="nan")", "Fields.speed"},
        {R"(speed="1e99")", "Fields.speed"},
        {R"(flag="maybe")", "Fields.flag"},
        {R"(v2="1")", "Fields.v2"},
        {R"(v3="1,2,3,4")", "Fields.v3"},
        {R"(color="#12")", "Fields.color"},
        {R"(color="red")", "Fields.color"},
        {R"(ints="1,x")", "Fields.ints"},
        {R"(mode="sideways")", "Fields.mode"},
        {R"(mode="9")", "Fields.mode"},
        {R"(sprite="")", "Fields.sprite"},
        {R"(enabled="perhaps")", "Fields.enabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        // The cases share one path, so the parsed text of the case before would otherwise be
        // served from the cache.
        Template::clearCache();
        Resources::setMemory("t/bad", std::string("<object><component type=\"Fields\" ") +
                                          c.attribute + " /></object>");
        // A capture per case keeps a message logged by one case from satisfying the next.
        LogCapture log;
        GameObject* go = instantiate("t/bad");
        ASSERT_NE(go, nullptr);
        Fields* f = go->getComponent<Fields>();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(log.contains(std::string("template t/bad: bad value for ") + c.expected))
            << log.text();
        // A bad attribute costs that attribute alone and the component is kept. These checks run
        // for every case, so a bad value for one field must not disturb the others either.
        EXPECT_EQ(f->mCount, 7);
        EXPECT_FLOAT_EQ(f->mSpeed, 1.5f);
        EXPECT_EQ(f->mMode, Mode::Once);
        EXPECT_EQ(f->mColor, Color::white());
        EXPECT_TRUE(f->mInts.empty());
    }
}

TEST_F(TemplateTest, UnknownTypesFieldsAndElementsAreSkipped) {
    // Bad and good content are mixed on the same elements: count="2" must survive beside the
    // unknown colour, and the scale beside the bad position.
    Resources::setMemory("t/unknown", R"(
<object name="root">
  <component type="Gizmo" power="9" />
  <component type="Fields" colour="#fff" count="2" target="no/such/child" />
  <component type="Transform" />
  <widget />
  <transform position="1,x,3" scale="2,2,2" />
  <rect size="10,10" />
  <object name="kept" />
</object>)");
    LogCapture log;
    GameObject* go = instantiate("t/unknown");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(log.contains("template t/unknown: unknown component Gizmo"));
    EXPECT_TRUE(log.contains("template t/unknown: unknown field Fields.colour"));
    EXPECT_TRUE(log.contains("reference target not found: \"no/such/child\""));
    EXPECT_TRUE(log.contains("unknown element <widget>"));
    EXPECT_TRUE(log.contains("bad value for <transform> position"));
    EXPECT_EQ(go->getComponent<Fields>()->mCount, 2);
    EXPECT_FALSE(go->getComponent<Fields>()->mTarget);
    EXPECT_EQ(go->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_NE(go->find("kept"), nullptr);
    EXPECT_NE(go->rectTransform(), nullptr); // a <rect> child makes it a rect object
}

TEST_F(TemplateTest, MissingOrDamagedResourcesAnswerNothing) {
    // The second item is a piece of the expected log message; where no particular wording is
    // required, it is just the template's path.
    const std::pair<const char*, const char*> damaged[] = {
        {"<object name='a'><object></object>", "t/damaged"}, // unclosed
        {"<thing />", "no <object> root"},
        {"", "t/damaged"},
    };
    for (auto& [text, expected] : damaged) {
        SCOPED_TRACE(text);
        Template::clearCache();
        Resources::setMemory("t/damaged", text);
        LogCapture log;
        EXPECT_EQ(instantiate("t/damaged"), nullptr);
        EXPECT_TRUE(log.contains(expected)) << log.text();
    }
    LogCapture log;
    EXPECT_EQ(instantiate("t/absent"), nullptr);
    EXPECT_TRUE(log.contains("template t/absent: missing"));
    // A refusal leaves nothing half built in the scene.
    EXPECT_EQ(SceneManager::activeScene()->rootCount(), 0);
}

TEST_F(TemplateTest, ATemplateOrSceneNestedTenThousandDeepIsRefused) {
    // The "/>" inside each value must not hide the levels from the depth cap.
    std::string objects;
    // The 10,000 opening tags are matched by as many closing tags, so the text is well formed and
    // depth is the reason left to refuse it.
    for (int i = 0; i < 10000; ++i)
        objects += "<object name=\"o\" note=\"/>\">";
    for (int i = 0; i < 10000; ++i)
        objects += "</object>";
    Resources::setMemory("t/deep", objects);
    // Wrapped in a scene element, the same objects test the cap on the scene path, one level
    // deeper.
    Resources::setMemory("scenes/deep", "<scene>" + objects + "</scene>");
    LogCapture log;
    EXPECT_EQ(instantiate("t/deep"), nullptr);
    SceneManager::loadScene("deep");
    frames(1);
    EXPECT_TRUE(log.contains("nested too deeply")) << log.text();
    EXPECT_TRUE(log.contains("scene deep not loaded: document nested too deeply")) << log.text();
}

TEST_F(TemplateTest, NestedInstancesTakeOverridesAndResolveTheirOwnReferences) {
    // The "label" target is relative to the button, so each instance must find its own label.
    Resources::setMemory("t/button", R"(
<object name="button" rect="true">
  <rect size="200,80" />
  <component type="Fields" count="1" target="label" />
  <object name="label"><component type="Journal" label="label" /></object>
</object>)");
    // The dialog's path goes through the name given to the instance, so it has to resolve after
    // the renaming and across the template border.
    Resources::setMemory("t/dialog", R"(
<object name="dialog" rect="true">
  <rect size="400,300" />
  <component type="Fields" target="ok_button/label" />
  <instance template="t/button" name="ok_button" active="false">
    <rect pos="0,-100" />
    <component type="Fields" count="5" />
    <object name="badge" />
  </instance>
  <instance template="t/button" name="cancel_button" />
</object>)");
    GameObject* dialog = instantiate("t/dialog");
    ASSERT_NE(dialog, nullptr);
    GameObject* ok = dialog->find("ok_button");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->activeSelf());
    // Overrides apply attribute by attribute: the instance gives just pos, so the size stays at
    // the template's 200 by 80.
    EXPECT_EQ(ok->rectTransform()->anchoredPosition(), Vec2(0, -100));
    EXPECT_EQ(ok->rectTransform()->sizeDelta(), Vec2(200, 80)); // from the template
    EXPECT_EQ(ok->getComponents<Fields>().size(), 1u);          // overridden, not added
    EXPECT_EQ(ok->getComponent<Fields>()->mCount, 5);
    EXPECT_NE(ok->find("badge"), nullptr);
    EXPECT_NE(ok->find("badge")->rectTransform(), nullptr); // children of rects are rects
    EXPECT_EQ(ok->getComponent<Fields>()->mTarget.get(), ok->find("label"));
    EXPECT_EQ(dialog->getComponent<Fields>()->mTarget.get(), dialog->find("ok_button/label"));
    // The second instance still has the template's count, so the override to 5 was not written
    // into the cached template.
    EXPECT_EQ(dialog->find("cancel_button")->getComponent<Fields>()->mCount, 1);
    EXPECT_EQ(Template::cacheSize(), 2u); // the button was parsed once
}

TEST_F(TemplateTest, ATemplateIncludingItselfIsRefused) {
    // The inner instance alone is refused, so the outer object is still built, with no children.
    // Without the refusal the nesting would never end.
    Resources::setMemory("t/loop", R"(<object name="a"><instance template="t/loop" /></object>)");
    LogCapture log;
    GameObject* go = instantiate("t/loop");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform().childCount(), 0);
    EXPECT_TRUE(log.contains("t/loop includes itself"));
}

TEST_F(TemplateTest, OnCreateRunsAfterTheWholeTreeAndStartAfterTheCreatorsFields) {
    Resources::setMemory("t/tree", R"(
<object name="root">
  <component type="Journal" label="root" value="1" />
  <object name="kid" active="false"><component type="Journal" label="kid" /></object>
</object>)");
    GameObject* go = instantiate("t/tree");
    ASSERT_NE(go, nullptr);
    // Created even while inactive; enabled only where active.
    EXPECT_EQ(take(), (std::vector<std::string>{"root:create", "root:enable", "kid:create"}));
    // Set after instantiate returned but before the first frame: it replaces the template's 1 in
    // time for start, while onCreate has already run.
    go->getComponent<Journal>()->mValue = 9;
    frames(1);
    EXPECT_EQ(go->getComponent<Journal>()->mValueAtStart, 9);
}

TEST_F(TemplateTest, PlacementUnderAParentKeepsLocalLayoutOrWorldValues) {
    Resources::setMemory("t/placed", R"(<object><transform position="1,0,0" /></object>)");
    GameObject* parent = GameObject::create("parent");
    parent->transform().setLocalPosition({10, 0, 0});
    GameObject* local = instantiate("t/placed", &parent->transform());
    GameObject* world = instantiate("t/placed", &parent->transform(), false);
    // The parent stands at 10. Keeping local values gives 10 + 1 = 11 in the world; with false the
    // world position stays 1, so the local one becomes 1 - 10 = -9.
    EXPECT_NEAR(local->transform().position().x, 11.0f, 1e-5);
    EXPECT_NEAR(world->transform().position().x, 1.0f, 1e-5);
    EXPECT_NEAR(world->transform().localPosition().x, -9.0f, 1e-5);
    EXPECT_EQ(world->transform().parent(), &parent->transform());
}
