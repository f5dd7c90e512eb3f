// The registry of component types and the text forms of field values.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Strings.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace engine {

namespace {
// Maps component type names to factories and fields, and converts text into field values. The
// types list owns the records, while the two maps only point at them; each record has its own
// allocation, so growth of the list leaves those pointers good. setField() looks a field up by the
// component's dynamic type first and then among its registered base types, and turns a failure
// into a log line and a false result.
struct RegistryState {
    std::vector<std::unique_ptr<ComponentRegistry::TypeInfo>> types;
    // std::less<> allows lookups with a string_view without building a string.
    std::map<std::string, ComponentRegistry::TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, ComponentRegistry::TypeInfo*> byType;
};
// Built on first use, so registration works in whatever order static objects are initialised.
RegistryState& registry() {
    static RegistryState s;
    return s;
}

// Splits on commas; an empty text is an empty list.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> out;
    text = trimSpace(text);
    if (text.empty())
        return out;
    while (true) {
        size_t comma = text.find(',');
        // When no comma is left, substr(0, npos) takes the whole rest. Empty parts are kept:
        // "1,,2" yields three and "1," yields two, and the number parsers then refuse the empty
        // one.
        out.push_back(trimSpace(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        text = text.substr(comma + 1);
    }
    return out;
}

// The count is checked before anything is written, so `out` needs room for maxCount values.
// Entries beyond the given parts keep the caller's defaults, and a failure may leave earlier ones
// overwritten, which is why callers pass a local array.
bool parseFloats(std::string_view text, float* out, size_t minCount, size_t maxCount) {
    std::vector<std::string_view> parts = split(text);
    if (parts.size() < minCount || parts.size() > maxCount)
        return false;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!detail::parseValue(parts[i], out[i]))
            return false;
    return true;
}
} // namespace

namespace detail {

bool parseValue(std::string_view text, int& out) {
    text = trimSpace(text);
    // from_chars does not accept a leading plus, so "+5" is read as "5".
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12px" fails, as does a number too large for int, and `out`
    // keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    out = value;
    return true;
}

bool parseValue(std::string_view text, float& out) {
    text = trimSpace(text);
    if (text.empty() || text.size() > 64)
        return false;
    // strtof would follow the process locale; content always uses a dot.
    std::string copy(text);
    // Also keeps out forms that strtod would accept, such as "inf", "nan" and hexadecimal.
    for (char c : copy)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return false;
    char* end = nullptr;
    // Read as a double so that the range can be checked before narrowing: "1e39" fits a double but
    // is refused here, being beyond float.
    double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || std::fabs(value) > 3.0e38)
        return false;
    out = static_cast<float>(value);
    return true;
}

bool parseValue(std::string_view text, bool& out) {
    text = trimSpace(text);
    if (text == "true" || text == "True" || text == "1" || text == "yes") {
        out = true;
        return true;
    }
    if (text == "false" || text == "False" || text == "0" || text == "no") {
        out = false;
        return true;
    }
    return false;
}

bool parseValue(std::string_view text, std::string& out) {
    // Taken as it stands, with outer spaces kept, unlike the entries of a string list, which
    // split() trims.
    out = std::string(text);
    return true;
}

bool parseValue(std::string_view text, Vec2& out) {
    float v[2];
    if (!parseFloats(text, v, 2, 2))
        return false;
    out = {v[0], v[1]};
    return true;
}

bool parseValue(std::string_view text, Vec3& out) {
    // The third number is optional: "1, 2" gives (1, 2, 0).
    float v[3] = {0, 0, 0};
    if (!parseFloats(text, v, 2, 3))
        return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool parseValue(std::string_view text, Vec4& out) {
    float v[4];
    if (!parseFloats(text, v, 4, 4))
        return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool parseValue(std::string_view text, Color& out) {
    text = trimSpace(text);
    if (!text.empty() && text.front() == '#') {
        std::string copy(text);
        return Color::parse(copy.c_str(), out);
    }
    // Alpha stays 1 when only three numbers are given.
    float v[4] = {1, 1, 1, 1};
    if (!parseFloats(text, v, 3, 4))
        return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool parseValue(std::string_view text, Quat& out) {
    // Written as Euler angles under the rules for Vec3, so "30, 45" means (30, 45, 0).
    Vec3 e;
    if (!parseValue(text, e))
        return false;
    out = Quat::euler(e);
    return true;
}

bool parseValue(std::string_view text, std::vector<float>& out) {
    // Collected aside, so a bad entry such as the one in "1,x" leaves `out` untouched. An empty
    // text succeeds with an empty list.
    std::vector<float> values;
    for (std::string_view part : split(text)) {
        float v = 0;
        if (!parseValue(part, v))
            return false;
        values.push_back(v);
    }
    out = std::move(values);
    return true;
}

bool parseValue(std::string_view text, std::vector<int>& out) {
    std::vector<int> values;
    for (std::string_view part : split(text)) {
        int v = 0;
        if (!parseValue(part, v))
            return false;
        values.push_back(v);
    }
    out = std::move(values);
    return true;
}

bool parseValue(std::string_view text, std::vector<std::string>& out) {
    std::vector<std::string> values;
    for (std::string_view part : split(text))
        values.emplace_back(part);
    out = std::move(values);
    return true;
}

} // namespace detail

GameObject* FieldContext::resolve(std::string_view path) const {
    path = trimSpace(path);
    // A root takes precedence over the scene: paths are then relative to it, and an empty path or
    // "." names the root itself. Without a root, an empty path resolves to nothing.
    if (root) {
        if (path.empty() || path == ".")
            return root;
        return root->find(path);
    }
    if (scene && !path.empty())
        return scene->findPath(path);
    return nullptr;
}

void FieldContext::defer(std::function<void()> work) const {
    // Without a queue the work runs before this call returns, so callers cannot count on a delay.
    if (deferred)
        deferred->push_back(std::move(work));
    else
        work();
}

const ComponentRegistry::Field*
ComponentRegistry::TypeInfo::field(std::string_view fieldName) const {
    for (const Field& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

ComponentRegistry::TypeInfo& ComponentRegistry::addType(std::string name, std::type_index type) {
    RegistryState& r = registry();
    auto it = r.byName.find(name);
    TypeInfo* info = nullptr;
    // A known name keeps its record, so pointers to it handed out earlier stay good while its
    // contents change.
    if (it != r.byName.end()) {
        // Registering again replaces the type and its fields (a module registered twice).
        info = it->second;
        info->fields.clear();
    } else {
        r.types.push_back(std::make_unique<TypeInfo>());
        info = r.types.back().get();
        // Copied here because the next line moves `name` away.
        info->name = name;
        r.byName.emplace(std::move(name), info);
    }
    info->type = type;
    // try_emplace keeps the first entry: a C++ type registered under two names is still found by
    // type under the first.
    r.byType.try_emplace(type, info);
    return *info;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::find(std::string_view typeName) {
    RegistryState& r = registry();
    auto it = r.byName.find(typeName);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::find(std::type_index type) {
    RegistryState& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view typeName) {
    const TypeInfo* info = find(typeName);
    // Null covers both an unknown name and a type registered without a factory.
    if (!info || !info->create)
        return nullptr;
    return info->create();
}

bool ComponentRegistry::setField(Component& component, std::string_view field,
                                 std::string_view value, const FieldContext& context) {
    // typeid on the reference gives the dynamic type. `own` is null for an unregistered class,
    // which can still take fields from a registered base; among several bases the earliest
    // registered one with the field wins.
    const TypeInfo* own = find(std::type_index(typeid(component)));
    const Field* f = own ? own->field(field) : nullptr;
    if (!f) {
        // Fields registered for a base class apply to its subclasses.
        for (auto& info : registry().types)
            if (info.get() != own && info->isInstance && info->isInstance(&component))
                if ((f = info->field(field)))
                    break;
    }
    const char* type = own ? own->name.c_str() : component.typeName();
    if (!f) {
        Log::warning(logLine("template ", context.source, ": unknown field ", type, ".", field));
        return false;
    }
    bool ok = false;
    // An exception from a setter costs only this one field: it is logged and the caller gets
    // false.
    try {
        ok = f->set(component, value, context);
    } catch (const std::exception& e) {
        Log::warning(logLine("template ", context.source, ": ", type, ".", field, ": ", e.what()));
        return false;
    }
    if (!ok)
        Log::warning(logLine("template ", context.source, ": bad value for ", type, ".", field,
                             ": \"", value, "\""));
    return ok;
}

std::vector<std::string> ComponentRegistry::typeNames() {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, info] : registry().byName)
        out.push_back(name);
    return out;
}

void ComponentRegistry::logBadReference(const FieldContext& context, std::string_view field,
                                        std::string_view path) {
    Log::warning(
        logLine("template ", context.source, ": reference ", field, " not found: \"", path, "\""));
}

void ComponentRegistry::clear() {
    RegistryState& r = registry();
    // The maps go before the records they point into. Any TypeInfo pointer obtained earlier is
    // invalid after this.
    r.byName.clear();
    r.byType.clear();
    r.types.clear();
}

} // namespace engine
