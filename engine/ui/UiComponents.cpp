// Registers the interface components with their template fields and hooks the interface into
// the renderer. Sprites and textures name resources ("ui/skin/panel"); a missing one has been
// logged by its loader and leaves the graphic plain, so the field is not reported again.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// The component type a registry builder is for.
template <class B> struct BuilderTarget;
// Matches only a ComponentRegistry::Builder and exposes its component type as `type`. The primary
// template is declared without a body, so any other argument fails to compile instead of giving a
// wrong type.
template <class T> struct BuilderTarget<ComponentRegistry::Builder<T>> { using type = T; };

// Parses into a local first, so `out` keeps its earlier colour when the text is malformed and
// false is returned.
bool parseColorInto(std::string_view text, Color& out) {
    Color c;
    if (!detail::parseValue(text, c))
        return false;
    out = c;
    return true;
}

} // namespace

// Each type gets a builder from ComponentRegistry::add, takes the shared field groups its base
// classes need, then adds its own fields. The string literals are the keys and enum names that
// templates must spell exactly, so renaming one breaks the templates that use it. A field bound to
// a setter runs that setter's code for a template value, while one bound to a member pointer names
// the member directly; switching between the two can change what loading a template does.
void registerUiComponents() {
    // Field groups shared by several types. Lambdas, so they share this function's access to
    // the components' private fields.
    auto addGraphicFields = [](auto& b) {
        // Graphic's two fields go through its setters, so whatever those do beyond storing the
        // value also happens while a template is applied.
        b.field("color", &Graphic::setColor).field("raycastTarget", &Graphic::setRaycastTarget);
    };
    // Used for Button, Toggle and Slider. Inside, decltype(b) is a reference type, so the
    // reference is stripped before BuilderTarget can match it and yield the component type T that
    // the custom handlers take.
    auto addSelectableFields = [](auto& b) {
        using T = typename BuilderTarget<std::remove_reference_t<decltype(b)>>::type;
        b.field("interactable", &Selectable::setInteractable)
            .enumField("transition", &Selectable::mTransition,
                       {{"none", Selectable::Transition::None},
                        {"colorTint", Selectable::Transition::ColorTint}})
            .field("targetGraphic", &Selectable::mTargetGraphic);
        // C++ has no pointer to a member of a member, so mColors.normal and its siblings cannot be
        // passed to field(). This helper takes a pointer into ColorBlock instead and registers a
        // custom handler around it. The handler captures `member` by value because the parameter
        // is gone once the helper returns.
        const auto color = [&b](const char* name, Color Selectable::ColorBlock::*member) {
            b.custom(name, [member](T& s, std::string_view v) {
                // The handler receives the concrete T and treats it as a Selectable to reach the
                // colour block. A malformed colour returns false and leaves the entry as it was.
                return parseColorInto(v, static_cast<Selectable&>(s).mColors.*member);
            });
        };
        // For a Button, "normalColor" parses into mColors.normal of that button; the next three
        // lines do the same for the other states.
        color("normalColor", &Selectable::ColorBlock::normal);
        color("highlightedColor", &Selectable::ColorBlock::highlighted);
        color("pressedColor", &Selectable::ColorBlock::pressed);
        color("disabledColor", &Selectable::ColorBlock::disabled);
        // These two values also sit inside mColors and need custom handlers for the same reason,
        // but they parse straight into the block without the temporary that parseColorInto uses.
        b.custom("colorMultiplier", [](T& s, std::string_view v) {
             return detail::parseValue(v, static_cast<Selectable&>(s).mColors.colorMultiplier);
         }).custom("fadeDuration", [](T& s, std::string_view v) {
            return detail::parseValue(v, static_cast<Selectable&>(s).mColors.fadeDuration);
        });
    };
    // Shared by the row, column and grid groups. The nine alignment names put the vertical
    // position first, as in "upperLeft". Text has an enum of its own with the same spellings, so
    // its table is separate and a change here does not reach it.
    auto addLayoutGroupFields = [](auto& b) {
        using A = LayoutGroup::Alignment;
        b.field("padding", &LayoutGroup::mPadding)
            .enumField("childAlignment", &LayoutGroup::mChildAlignment,
                       {{"upperLeft", A::UpperLeft},
                        {"upperCenter", A::UpperCenter},
                        {"upperRight", A::UpperRight},
                        {"middleLeft", A::MiddleLeft},
                        {"middleCenter", A::MiddleCenter},
                        {"middleRight", A::MiddleRight},
                        {"lowerLeft", A::LowerLeft},
                        {"lowerCenter", A::LowerCenter},
                        {"lowerRight", A::LowerRight}});
    };
    // Adds the padding and alignment group first, then the fields that rows and columns have in
    // common. Capturing the other lambda by reference works because both are locals of this
    // function and are called only while it runs.
    auto addRowFields = [&addLayoutGroupFields](auto& b) {
        addLayoutGroupFields(b);
        b.field("spacing", &HorizontalOrVerticalLayoutGroup::mSpacing)
            .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::mChildControlWidth)
            .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::mChildControlHeight)
            .field("childForceExpandWidth",
                   &HorizontalOrVerticalLayoutGroup::mChildForceExpandWidth)
            .field("childForceExpandHeight",
                   &HorizontalOrVerticalLayoutGroup::mChildForceExpandHeight);
    };

    // No shared group applies here, so the calls are chained directly on the returned builder.
    // "matchWidthOrHeight" appears twice with different roles: as a value of screenMatchMode, and
    // as the key of the field stored in mMatch.
    ComponentRegistry::add<Canvas>("Canvas")
        .field("sortingOrder", &Canvas::mSortingOrder)
        .field("overrideSorting", &Canvas::mOverrideSorting)
        .field("referenceResolution", &Canvas::mReferenceResolution)
        .enumField("screenMatchMode", &Canvas::mScreenMatchMode,
                   {{"matchWidthOrHeight", Canvas::ScreenMatchMode::MatchWidthOrHeight},
                    {"expand", Canvas::ScreenMatchMode::Expand},
                    {"shrink", Canvas::ScreenMatchMode::Shrink}})
        .field("matchWidthOrHeight", &Canvas::mMatch);

    // All four fields use setters; none names a member directly.
    ComponentRegistry::add<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::setAlpha)
        .field("interactable", &CanvasGroup::setInteractable)
        .field("blocksRaycasts", &CanvasGroup::setBlocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::setIgnoreParentGroups);

    {
        // The builder needs a name because the shared lambdas take it by non-const reference. The
        // braces limit that name to one component, so every block can call its builder `b`.
        auto b = ComponentRegistry::add<Image>("Image");
        addGraphicFields(b);
        // The value is a resource name for loadSprite to resolve, not text to parse, hence a
        // custom handler. It reports success whatever the load did.
        b.custom("sprite",
                 [](Image& i, std::string_view v) {
                     i.loadSprite(v);
                     return true;
                 })
            .enumField("type", &Image::mType,
                       {{"simple", Image::Type::Simple},
                        {"sliced", Image::Type::Sliced},
                        {"filled", Image::Type::Filled}})
            .enumField("fillMethod", &Image::mFillMethod,
                       {{"horizontal", Image::FillMethod::Horizontal},
                        {"vertical", Image::FillMethod::Vertical},
                        {"radial360", Image::FillMethod::Radial360}})
            .field("fillOrigin", &Image::mFillOrigin)
            .field("fillAmount", &Image::setFillAmount)
            .field("fillClockwise", &Image::mFillClockwise)
            .field("fillCenter", &Image::mFillCenter)
            .field("preserveAspect", &Image::mPreserveAspect)
            .field("pixelsPerUnitMultiplier", &Image::setPixelsPerUnitMultiplier);
    }
    {
        auto b = ComponentRegistry::add<RawImage>("RawImage");
        addGraphicFields(b);
        // Follows the sprite handler of Image: the name goes to loadTexture and the field counts
        // as handled either way.
        b.custom("texture", [](RawImage& r, std::string_view v) {
             r.loadTexture(v);
             return true;
         }).custom("uvRect", [](RawImage& r, std::string_view v) {
            // The rectangle is read as four numbers through the Vec4 parser. On malformed text the
            // handler returns before setUvRect, so the current rectangle stays.
            Vec4 uv;
            if (!detail::parseValue(v, uv))
                return false;
            // The components are passed on in the order they were written: 0, 0, 0.5, 1 arrive as
            // {0, 0, 0.5, 1}.
            r.setUvRect({uv.x, uv.y, uv.z, uv.w});
            return true;
        });
    }
    {
        using A = Text::Alignment;
        auto b = ComponentRegistry::add<Text>("Text");
        addGraphicFields(b);
        // "text" and "icon" both end in setText, so when a template gives both, the one applied
        // last decides the label. "font" returns the result of setFontName, so unlike a sprite or
        // texture it can fail as a field.
        b.field("text", &Text::setText)
            .custom("icon",
                    [](Text& t, std::string_view v) {
                        // Turns an icon name into the string that displays it. An empty result is
                        // treated as a bad value: the label keeps its present text and the handler
                        // returns false.
                        std::string glyph = Icons::text(v);
                        if (glyph.empty())
                            return false;
                        t.setText(glyph);
                        return true;
                    })
            .custom("font", [](Text& t, std::string_view v) { return t.setFontName(v); })
            .field("fontSize", &Text::setFontSize)
            .enumField("alignment", &Text::mAlignment,
                       {{"upperLeft", A::UpperLeft},
                        {"upperCenter", A::UpperCenter},
                        {"upperRight", A::UpperRight},
                        {"middleLeft", A::MiddleLeft},
                        {"middleCenter", A::MiddleCenter},
                        {"middleRight", A::MiddleRight},
                        {"lowerLeft", A::LowerLeft},
                        {"lowerCenter", A::LowerCenter},
                        {"lowerRight", A::LowerRight}})
            .field("wrap", &Text::setWrap)
            .field("lineSpacing", &Text::setLineSpacing)
            .field("bestFit", &Text::mBestFit)
            .field("minSize", &Text::mMinSize)
            .field("maxSize", &Text::mMaxSize)
            .field("expandIcons", &Text::setExpandIcons)
            .field("outline", &Text::mOutline)
            .field("outlineColor", &Text::mOutlineColor)
            .field("outlineWidth", &Text::mOutlineWidth)
            .field("shadow", &Text::mShadow)
            .field("shadowColor", &Text::mShadowColor)
            .field("shadowOffset", &Text::mShadowOffset);
    }
    {
        // Button has no template fields beyond the Selectable group.
        auto b = ComponentRegistry::add<Button>("Button");
        addSelectableFields(b);
    }
    {
        auto b = ComponentRegistry::add<Toggle>("Toggle");
        addSelectableFields(b);
        // "graphic" is Toggle's own reference and is separate from the "targetGraphic" key that
        // the Selectable group has already added.
        b.field("isOn", &Toggle::mIsOn).field("graphic", &Toggle::mGraphic);
    }
    {
        auto b = ComponentRegistry::add<Slider>("Slider");
        addSelectableFields(b);
        // The range and the value are bound to members, not setters, so this binding does not
        // clamp `value` against limits that a template may list later.
        b.field("minValue", &Slider::mMinValue)
            .field("maxValue", &Slider::mMaxValue)
            .field("value", &Slider::mValue)
            .field("wholeNumbers", &Slider::mWholeNumbers)
            .enumField("direction", &Slider::mDirection,
                       {{"leftToRight", Slider::Direction::LeftToRight},
                        {"rightToLeft", Slider::Direction::RightToLeft},
                        {"bottomToTop", Slider::Direction::BottomToTop},
                        {"topToBottom", Slider::Direction::TopToBottom}})
            .field("fillRect", &Slider::mFillRect)
            .field("handleRect", &Slider::mHandleRect);
    }
    // Elasticity and deceleration rate go through setters; the remaining fields are bound to
    // members.
    ComponentRegistry::add<ScrollRect>("ScrollRect")
        .field("content", &ScrollRect::mContent)
        .field("viewport", &ScrollRect::mViewport)
        .field("horizontal", &ScrollRect::mHorizontal)
        .field("vertical", &ScrollRect::mVertical)
        .enumField("movementType", &ScrollRect::mMovementType,
                   {{"unrestricted", ScrollRect::MovementType::Unrestricted},
                    {"elastic", ScrollRect::MovementType::Elastic},
                    {"clamped", ScrollRect::MovementType::Clamped}})
        .field("elasticity", &ScrollRect::setElasticity)
        .field("inertia", &ScrollRect::mInertia)
        .field("decelerationRate", &ScrollRect::setDecelerationRate)
        .field("scrollSensitivity", &ScrollRect::mScrollSensitivity);

    ComponentRegistry::add<Mask>("Mask").field("showMaskGraphic", &Mask::setShowMaskGraphic);
    // The same key as the layout groups' "padding", but here it goes through a setter of
    // RectMask2D.
    ComponentRegistry::add<RectMask2D>("RectMask2D").field("padding", &RectMask2D::setPadding);

    ComponentRegistry::add<LayoutElement>("LayoutElement")
        .field("ignoreLayout", &LayoutElement::mIgnoreLayout)
        .field("minWidth", &LayoutElement::mMinWidth)
        .field("minHeight", &LayoutElement::mMinHeight)
        .field("preferredWidth", &LayoutElement::mPreferredWidth)
        .field("preferredHeight", &LayoutElement::mPreferredHeight)
        .field("flexibleWidth", &LayoutElement::mFlexibleWidth)
        .field("flexibleHeight", &LayoutElement::mFlexibleHeight);
    {
        // Horizontal and vertical groups take identical fields. The direction is no template field
        // because the class itself fixes it: VerticalLayoutGroup, for one, passes true to the
        // shared layout methods.
        auto b = ComponentRegistry::add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
        addRowFields(b);
    }
    {
        auto b = ComponentRegistry::add<VerticalLayoutGroup>("VerticalLayoutGroup");
        addRowFields(b);
    }
    {
        using C = GridLayoutGroup::Corner;
        auto b = ComponentRegistry::add<GridLayoutGroup>("GridLayoutGroup");
        // The grid takes only the basic layout group. Its "spacing" below is a member of
        // GridLayoutGroup, unrelated to the one in addRowFields, and the child control and expand
        // fields do not apply to it.
        addLayoutGroupFields(b);
        b.field("cellSize", &GridLayoutGroup::mCellSize)
            .field("spacing", &GridLayoutGroup::mSpacing)
            .enumField("startCorner", &GridLayoutGroup::mStartCorner,
                       {{"upperLeft", C::UpperLeft},
                        {"upperRight", C::UpperRight},
                        {"lowerLeft", C::LowerLeft},
                        {"lowerRight", C::LowerRight}})
            .enumField("startAxis", &GridLayoutGroup::mStartAxis,
                       {{"horizontal", GridLayoutGroup::Axis::Horizontal},
                        {"vertical", GridLayoutGroup::Axis::Vertical}})
            .enumField("constraint", &GridLayoutGroup::mConstraint,
                       {{"flexible", GridLayoutGroup::Constraint::Flexible},
                        {"fixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                        {"fixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}})
            .field("constraintCount", &GridLayoutGroup::mConstraintCount);
    }
    // Both axes use the same FitMode names but each has its own table, so a new mode has to be
    // added to both.
    ComponentRegistry::add<ContentSizeFitter>("ContentSizeFitter")
        .enumField("horizontalFit", &ContentSizeFitter::mHorizontalFit,
                   {{"unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                    {"minSize", ContentSizeFitter::FitMode::MinSize},
                    {"preferredSize", ContentSizeFitter::FitMode::PreferredSize}})
        .enumField("verticalFit", &ContentSizeFitter::mVerticalFit,
                   {{"unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                    {"minSize", ContentSizeFitter::FitMode::MinSize},
                    {"preferredSize", ContentSizeFitter::FitMode::PreferredSize}});

    // Sets the provider on Renderer::instance(), from which point the renderer can ask for canvas
    // geometry. The renderer singleton must therefore be usable when registration runs.
    UiRenderer::install();
}

} // namespace engine
