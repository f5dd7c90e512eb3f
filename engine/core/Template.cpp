// Builds object trees from template and scene XML. Objects are made first with their fields
// set and references resolved; only then do the components' onCreate hooks run, so a hook
// always sees a complete tree.
#include "engine/core/Template.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

// Objects one instantiation may make; content asking for more is damaged (or hostile).
constexpr size_t MAX_OBJECTS = 20000;

// Parsed documents by resource path. Shared ownership lets a running build keep its document when
// the cache is cleared.
std::map<std::string, std::shared_ptr<XmlDocument>>& cache() {
    static std::map<std::string, std::shared_ptr<XmlDocument>> c;
    return c;
}

// Failures are logged and not cached, so a later call tries the resource again.
std::shared_ptr<XmlDocument> loadDocument(const std::string& path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end())
        return it->second;
    std::optional<std::string> text = Resources::text(path);
    if (!text) {
        Log::error(logLine("template ", path, ": missing"));
        return nullptr;
    }
    auto doc = std::make_shared<XmlDocument>();
    if (!doc->parse(*text)) {
        Log::error(logLine("template ", path, ": ", doc->error()));
        return nullptr;
    }
    c.emplace(path, doc);
    return doc;
}

// The state of one instantiate() or buildScene() call, shared by all templates nested in it.
// Objects and postponed work collect here until finish() runs them together. The object pointers
// do not own anything.
struct Build {
    std::string source;               // the outermost resource, for the summary
    std::vector<GameObject*> objects; // in build order, parents first
    std::vector<std::function<void()>> deferred;
    std::vector<std::string> stack;                      // templates being built, innermost last
    std::vector<std::shared_ptr<XmlDocument>> documents; // kept while the build runs
    bool tooMany = false;
};

} // namespace

namespace detail {

// Walks the XML recursively: object() creates an object and hands its child elements to content(),
// which calls object() or instance() again for nested ones. mScene is set only while scene content
// outside a template is built; together with templateRoot it decides where references are looked
// up. Nothing is complete until finish() has run.
class TemplateBuilder {
  public:
    TemplateBuilder(Build& build, Scene* scene) : mBuild(build), mScene(scene) {}
    static void finish(Build& build);

    GameObject* object(const XmlNode& el, Transform* parent, const std::string& source,
                       GameObject* templateRoot);
    GameObject* instance(const XmlNode& el, Transform* parent, const std::string& source,
                         GameObject* templateRoot);

  private:
    void objectAttributes(const XmlNode& el, GameObject& go, const std::string& source);
    void content(const XmlNode& el, GameObject& go, const std::string& source,
                 GameObject* templateRoot, bool override);
    void transformElement(const XmlNode& el, GameObject& go, const std::string& source);
    void rectElement(const XmlNode& el, GameObject& go, const std::string& source);
    void component(const XmlNode& el, GameObject& go, const std::string& source,
                   GameObject* templateRoot, bool override);
    // References resolve from exactly one place: the template root if there is one, else the
    // scene. The deferred list belongs to the Build, so finish() has to run before the Build goes
    // out of scope.
    FieldContext context(const std::string& source, GameObject* templateRoot) {
        FieldContext c;
        c.source = source;
        c.root = templateRoot;
        c.scene = templateRoot ? nullptr : mScene;
        c.deferred = &mBuild.deferred;
        return c;
    }
    // Object number 20001 is refused. The walk goes on and every further object is refused too,
    // but tooMany limits the log to one error. Objects already made are kept.
    bool room(const std::string& source) {
        if (mBuild.objects.size() < MAX_OBJECTS)
            return true;
        if (!mBuild.tooMany)
            Log::error(logLine("template ", source, ": more than ", MAX_OBJECTS,
                               " objects; the rest is skipped"));
        mBuild.tooMany = true;
        return false;
    }

    Build& mBuild;
    Scene* mScene;
};

namespace {
// True only when the attribute is present and parses, so callers change nothing otherwise. A
// missing attribute is silent, a malformed one is logged.
template <class V>
bool readAttribute(const XmlNode& el, std::string_view name, V& out, const std::string& source) {
    std::optional<std::string> text = el.attribute(name);
    if (!text)
        return false;
    if (detail::parseValue(*text, out))
        return true;
    Log::warning(logLine("template ", source, ": bad value for <", el.name(), "> ", name, ": \"",
                         *text, "\""));
    return false;
}
} // namespace

// Returns null when the object limit is reached. The object is recorded before its content is
// built, which puts parents ahead of their children in the list.
GameObject* TemplateBuilder::object(const XmlNode& el, Transform* parent, const std::string& source,
                                    GameObject* templateRoot) {
    if (!room(source))
        return nullptr;
    // Children of interface elements are interface elements unless told otherwise.
    bool rect = parent && dynamic_cast<RectTransform*>(parent);
    readAttribute(el, "rect", rect, source);
    // A <rect> child needs a RectTransform, so it wins even over rect="false". The kind must be
    // known now because it is passed to create().
    if (el.child("rect"))
        rect = true;
    GameObject* go = GameObject::create(el.attribute("name", "GameObject"), parent, rect);
    // Set before any component is attached and cleared only in finish(), so the object counts as
    // unfinished for the whole build.
    go->markBuilding(true);
    mBuild.objects.push_back(go);
    objectAttributes(el, *go, source);
    // The first object of a template becomes the root for references and is passed down to all its
    // descendants. In scene content the root stays null, which makes context() choose the scene.
    content(el, *go, source, templateRoot ? templateRoot : (mScene ? nullptr : go), false);
    return go;
}

// Applies only the attributes that are present. instance() relies on this when it calls the method
// a second time: whatever the instance element leaves out keeps the template's value.
void TemplateBuilder::objectAttributes(const XmlNode& el, GameObject& go,
                                       const std::string& source) {
    if (auto name = el.attribute("name"))
        go.setName(*name);
    if (auto tag = el.attribute("tag"))
        go.setTag(*tag);
    int layer = 0;
    if (readAttribute(el, "layer", layer, source))
        go.setLayer(layer);
    bool active = true;
    if (readAttribute(el, "active", active, source))
        go.setActive(active);
}

// Handles child elements in document order. The override flag reaches only the components of this
// object; nested <object> and <instance> elements always add new children. An unknown element is
// logged and skipped.
void TemplateBuilder::content(const XmlNode& el, GameObject& go, const std::string& source,
                              GameObject* templateRoot, bool override) {
    for (const XmlNode& child : el.children()) {
        std::string_view kind = child.name();
        if (kind == "transform")
            transformElement(child, go, source);
        else if (kind == "rect")
            rectElement(child, go, source);
        else if (kind == "component")
            component(child, go, source, templateRoot, override);
        else if (kind == "object")
            object(child, &go.transform(), source, templateRoot);
        else if (kind == "instance")
            instance(child, &go.transform(), source, templateRoot);
        else
            Log::warning(logLine("template ", source, ": unknown element <", kind, ">"));
    }
}

void TemplateBuilder::transformElement(const XmlNode& el, GameObject& go,
                                       const std::string& source) {
    Transform& t = go.transform();
    Vec3 v;
    if (readAttribute(el, "position", v, source))
        t.setLocalPosition(v);
    if (readAttribute(el, "rotation", v, source))
        t.setLocalEulerAngles(v);
    if (readAttribute(el, "scale", v, source))
        t.setLocalScale(v);
}

// The object's kind was fixed at creation, so a <rect> in an instance element cannot turn a plain
// template root into a rect object; it is logged and ignored.
void TemplateBuilder::rectElement(const XmlNode& el, GameObject& go, const std::string& source) {
    RectTransform* r = go.rectTransform();
    if (!r) {
        Log::warning(logLine("template ", source, ": <rect> on ", go.name(),
                             ", which is not a rect object"));
        return;
    }
    Vec2 v;
    if (readAttribute(el, "anchorMin", v, source))
        r->setAnchorMin(v);
    if (readAttribute(el, "anchorMax", v, source))
        r->setAnchorMax(v);
    if (readAttribute(el, "pivot", v, source))
        r->setPivot(v);
    if (readAttribute(el, "size", v, source))
        r->setSizeDelta(v);
    if (readAttribute(el, "pos", v, source))
        r->setAnchoredPosition(v);
    float z = 0;
    if (readAttribute(el, "z", z, source)) {
        // Read after pos was applied above, so that x and y are kept and only z changes.
        Vec3 p = r->localPosition();
        r->setLocalPosition({p.x, p.y, z});
    }
    Vec3 e;
    if (readAttribute(el, "rotation", e, source))
        r->setLocalEulerAngles(e);
    if (readAttribute(el, "scale", e, source))
        r->setLocalScale(e);
}

// With override set, an existing component of the type is updated and a new one is added only if
// none is found. Without it each element adds a component, so two elements of the same type give
// two components. An unknown type skips just this element.
void TemplateBuilder::component(const XmlNode& el, GameObject& go, const std::string& source,
                                GameObject* templateRoot, bool override) {
    std::string type = el.attribute("type", "");
    Component* c = override ? go.getComponent(type) : nullptr;
    if (!c) {
        if (type == "Transform" || type == "RectTransform") {
            Log::warning(logLine("template ", source, ": ", type,
                                 " is set with <transform> or <rect>, not as a component"));
            return;
        }
        std::unique_ptr<Component> made = ComponentRegistry::create(type);
        if (!made) {
            Log::warning(logLine("template ", source, ": unknown component ", type));
            return;
        }
        // The plain pointer is taken first because attach() receives the ownership, while the
        // fields are still to be set below.
        c = made.get();
        go.attach(std::move(made));
    }
    FieldContext ctx = context(source, templateRoot);
    bool typeSeen = false;
    for (auto& [name, value] : el.attributes()) {
        // The first `type` names the component; a repeated one sets a field called "type".
        if (name == "type" && !typeSeen) {
            typeSeen = true;
            continue;
        }
        // The enabled switch is handled here for every component type and is not passed on to
        // setField().
        if (name == "enabled") {
            bool enabled = true;
            if (detail::parseValue(value, enabled))
                c->setEnabled(enabled);
            else
                Log::warning(logLine("template ", source, ": bad value for ", type, ".enabled: \"",
                                     value, "\""));
            continue;
        }
        ComponentRegistry::setField(*c, name, value, ctx);
    }
}

// Builds the named template under the parent, then applies the instance element on top of its
// root. Each failed check returns null before anything is created, so the surrounding content
// simply goes on without this child.
GameObject* TemplateBuilder::instance(const XmlNode& el, Transform* parent,
                                      const std::string& source, GameObject* templateRoot) {
    std::optional<std::string> path = el.attribute("template");
    if (!path || path->empty()) {
        Log::warning(logLine("template ", source, ": <instance> without a template"));
        return nullptr;
    }
    // The stack holds only the templates currently being built. If A includes B and B includes A,
    // the stack is A, B when A comes up again, and it is refused. Using one template twice side by
    // side is fine, as the first use has been popped by then.
    if (std::find(mBuild.stack.begin(), mBuild.stack.end(), *path) != mBuild.stack.end()) {
        Log::error(logLine("template ", source, ": ", *path, " includes itself"));
        return nullptr;
    }
    // instantiate() puts its own resource on the stack and buildScene() starts with an empty one,
    // so a scene can nest one level more.
    if (static_cast<int>(mBuild.stack.size()) >= Template::MAX_NESTING) {
        Log::error(logLine("template ", source, ": instances nested too deep at ", *path));
        return nullptr;
    }
    std::shared_ptr<XmlDocument> doc = loadDocument(*path);
    if (!doc)
        return nullptr;
    XmlNode root = doc->root();
    // A nested template must have an <object> root. The <instance> root that instantiate() accepts
    // is refused here.
    if (!root || root.name() != "object") {
        Log::error(logLine("template ", *path, ": no <object> root"));
        return nullptr;
    }
    // Holds the document for the rest of the build, even if the cache is cleared meanwhile.
    mBuild.documents.push_back(doc);
    mBuild.stack.push_back(*path);
    Scene* saved = mScene;
    mScene = nullptr; // references inside a template resolve from its own root
    GameObject* go = object(root, parent, *path, nullptr);
    // Scene and stack are restored before the null check, so a refused object leaves the builder
    // ready for the next element. The overrides below also need the outer scene back for their
    // references.
    mScene = saved;
    mBuild.stack.pop_back();
    if (!go)
        return nullptr;
    // The instance element overrides the template's root: attributes, transform, component
    // fields, and adds children. References in it resolve like the surrounding content's.
    objectAttributes(el, *go, source);
    // The reference root is the surrounding template's. In a scene it is null and the scene is
    // used; if this instance is itself the outermost element of a resource, its own object serves
    // as the root.
    content(el, *go, source, templateRoot ? templateRoot : (mScene ? nullptr : go), true);
    return go;
}

// Runs what a build postponed: references, then onCreate for every new component.
void TemplateBuilder::finish(Build& build) {
    // References come first, when every object of the build exists, so one may point to an object
    // that appears later in the XML.
    for (auto& work : build.deferred)
        work();
    build.deferred.clear();
    // All flags are cleared before the first hook runs. In a single loop, a hook on the first
    // object would still find the later ones marked as building.
    for (GameObject* go : build.objects)
        go->mBuilding = false;
    for (GameObject* go : build.objects)
        if (go->alive())
            go->finishBuild();
}

} // namespace detail

// With the template root at x = 1 and an unrotated, unscaled parent at x = 10, keeping the local
// layout puts the object at world x = 11; otherwise it stays at world x = 1 with local x = -9. In
// the second case the root is built without a parent, so it does not become a rect object just
// because the parent is one.
GameObject* Template::instantiate(const std::string& resourcePath, Transform* parent,
                                  bool keepLocalLayout) {
    std::shared_ptr<XmlDocument> doc = loadDocument(resourcePath);
    if (!doc)
        return nullptr;
    XmlNode root = doc->root();
    if (!root || (root.name() != "object" && root.name() != "instance")) {
        Log::error(logLine("template ", resourcePath, ": no <object> root"));
        return nullptr;
    }
    Build build;
    build.source = resourcePath;
    build.documents.push_back(doc);
    // The outermost resource is on the stack from the start, so a template that includes itself
    // directly is caught as well.
    build.stack.push_back(resourcePath);
    detail::TemplateBuilder builder(build, nullptr);
    // Built in place when the local layout is kept; otherwise built at the root, where local
    // values are world values, and moved under the parent keeping them.
    Transform* buildParent = keepLocalLayout ? parent : nullptr;
    GameObject* go = root.name() == "object"
                         ? builder.object(root, buildParent, resourcePath, nullptr)
                         : builder.instance(root, buildParent, resourcePath, nullptr);
    // Must come before finish(), so that the onCreate hooks already see the final parent.
    if (go && parent && !keepLocalLayout)
        go->transform().setParent(parent, true);
    detail::TemplateBuilder::finish(build);
    return go;
}

// Builds all root elements into one Build, so hooks run only after the last root exists and roots
// can refer to each other in either direction. Bad elements are logged and skipped, and the result
// is true even then.
bool Template::buildScene(const XmlNode& sceneElement, Scene& scene, const std::string& source) {
    Build build;
    build.source = source;
    detail::TemplateBuilder builder(build, &scene);
    for (const XmlNode& child : sceneElement.children()) {
        std::string_view kind = child.name();
        if (kind == "object")
            builder.object(child, nullptr, source, nullptr);
        else if (kind == "instance")
            builder.instance(child, nullptr, source, nullptr);
        else
            Log::warning(logLine("scene ", source, ": unknown element <", kind, ">"));
    }
    detail::TemplateBuilder::finish(build);
    return true;
}

bool Template::exists(const std::string& resourcePath) {
    if (cache().count(resourcePath))
        return true;
    // Asking first keeps a plain query for a missing resource from being logged as an error by
    // loadDocument().
    if (!Resources::exists(resourcePath))
        return false;
    // The resource is parsed here and stays cached, so an instantiate() that follows does not
    // parse it again. A document that fails to parse is logged and answers false.
    auto doc = loadDocument(resourcePath);
    return doc && doc->root() && doc->root().name() == "object";
}

void Template::clearCache() {
    cache().clear();
}
size_t Template::cacheSize() {
    return cache().size();
}

} // namespace engine

namespace {
// Cached documents are dropped in the last stage, after the scene objects and the other state were
// reset, so the next test parses its templates anew.
const engine::StaticState::Registration registration{"engine::Template",
                                                     engine::StaticState::Stage::Platform,
                                                     [] { engine::Template::clearCache(); }};
} // namespace
