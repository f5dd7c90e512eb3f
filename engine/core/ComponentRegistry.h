// Component types by name, with the fields templates may set. Each module registers its types
// in its own register function (never from static initializers, which a static library drops):
//
//     ComponentRegistry::add<Spinner>("Spinner")
//         .field("speed", &Spinner::mSpeed)              // int, float, bool, string, Vec2/3/4,
//         .field("axis", &Spinner::setAxis)              //   Color, Quat, vectors, Ref<...>
//         .enumField("mode", &Spinner::mMode, {{"loop", Mode::Loop}, {"once", Mode::Once}})
//         .custom("sprite", [](Spinner& s, std::string_view v) { return s.loadSprite(v); });
//
// Text forms: numbers as C locale text; bool "true/false/1/0/yes/no"; vectors "x,y[,z[,w]]";
// Color "#rrggbb[aa]" or "r,g,b[,a]" (0..1); Quat as euler degrees "x,y,z"; lists
// comma-separated; Ref<GameObject>/Ref<T> a slash path from the template root ("" or "." is the
// root), resolved once the whole template is built.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h" // the usual targets of reference fields
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Scene;

// What a field setter may need besides the text: where the template came from and a way to
// postpone work until the whole tree exists (references).
struct FieldContext {
    std::string source;         // resource path, for log lines
    GameObject* root = nullptr; // paths resolve from here...
    Scene* scene = nullptr;     // ...or, without a root, from this scene's roots
    std::vector<std::function<void()>>* deferred = nullptr;

    // The object a reference path names, or nullptr.
    GameObject* resolve(std::string_view path) const;
    void defer(std::function<void()> work) const;
};

namespace detail {
bool parseValue(std::string_view text, int& out);
bool parseValue(std::string_view text, float& out);
bool parseValue(std::string_view text, bool& out);
bool parseValue(std::string_view text, std::string& out);
bool parseValue(std::string_view text, Vec2& out);
bool parseValue(std::string_view text, Vec3& out);
bool parseValue(std::string_view text, Vec4& out);
bool parseValue(std::string_view text, Color& out);
bool parseValue(std::string_view text, Quat& out);
bool parseValue(std::string_view text, std::vector<float>& out);
bool parseValue(std::string_view text, std::vector<int>& out);
bool parseValue(std::string_view text, std::vector<std::string>& out);

template <class X> struct IsRef : std::false_type {};
template <class X> struct IsRef<Ref<X>> : std::true_type { using Target = X; };

template <class M> struct MemberSetterArg;
template <class R, class C, class A> struct MemberSetterArg<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template <class R, class C, class A> struct MemberSetterArg<R (C::*)(A) noexcept> {
    using type = std::remove_cvref_t<A>;
};
} // namespace detail

class ComponentRegistry {
  public:
    // Sets one field from text; false when the text does not parse (the field is unchanged).
    using FieldSetter = std::function<bool(Component&, std::string_view, const FieldContext&)>;
    struct Field {
        std::string name;
        FieldSetter set;
    };
    struct TypeInfo {
        std::string name;
        std::type_index type = typeid(void);
        std::function<std::unique_ptr<Component>()> create;
        std::function<bool(const Component*)> isInstance;
        std::vector<Field> fields;
        const Field* field(std::string_view fieldName) const;
    };

    template <class T> class Builder {
      public:
        explicit Builder(TypeInfo* info) : mInfo(info) {}

        // A data member: .field("speed", &T::mSpeed).
        template <class V, class C>
        requires std::is_base_of_v<C, T> &&
            (!std::is_function_v<V>)Builder& field(std::string name, V C::*member) {
            return addSetter<V>(std::move(name),
                                [member](T& t, V&& v) { t.*member = std::move(v); });
        }
        // A setter: .field("color", &T::setColor).
        template <class M>
        requires std::is_member_function_pointer_v<M> Builder& field(std::string name, M setter) {
            using V = typename detail::MemberSetterArg<M>::type;
            return addSetter<V>(std::move(name),
                                [setter](T& t, V&& v) { (t.*setter)(std::move(v)); });
        }
        template <class E, class C>
        requires std::is_enum_v<E> && std::is_base_of_v<C, T> Builder&
        enumField(std::string name, E C::*member,
                  std::initializer_list<std::pair<const char*, E>> values) {
            std::vector<std::pair<std::string, E>> table;
            for (auto& [text, value] : values)
                table.emplace_back(text, value);
            mInfo->fields.push_back(
                {std::move(name),
                 [member, table](Component& c, std::string_view text, const FieldContext&) {
                     for (auto& [key, value] : table)
                         if (key == text) {
                             static_cast<T&>(c).*member = value;
                             return true;
                         }
                     int number = 0;
                     if (!detail::parseValue(text, number))
                         return false;
                     for (auto& entry : table)
                         if (static_cast<int>(entry.second) == number) {
                             static_cast<T&>(c).*member = entry.second;
                             return true;
                         }
                     return false;
                 }});
            return *this;
        }
        // Anything else (textures, sprites, materials by resource path).
        Builder& custom(std::string name, std::function<bool(T&, std::string_view)> set) {
            mInfo->fields.push_back(
                {std::move(name),
                 [set = std::move(set)](Component& c, std::string_view text, const FieldContext&) {
                     return set(static_cast<T&>(c), text);
                 }});
            return *this;
        }
        // The same with the template context (to defer work until the tree exists).
        Builder&
        customWithContext(std::string name,
                          std::function<bool(T&, std::string_view, const FieldContext&)> set) {
            mInfo->fields.push_back(
                {std::move(name), [set = std::move(set)](Component& c, std::string_view text,
                                                         const FieldContext& context) {
                     return set(static_cast<T&>(c), text, context);
                 }});
            return *this;
        }

      private:
        template <class V, class Assign> Builder& addSetter(std::string name, Assign assign) {
            if constexpr (detail::IsRef<V>::value) {
                using Target = typename detail::IsRef<V>::Target;
                mInfo->fields.push_back(
                    {name, [assign, name](Component& c, std::string_view text,
                                          const FieldContext& context) {
                         Ref<Component> self(&c);
                         std::string path(text);
                         context.defer([assign, self, path, name, context]() {
                             Component* owner = self.get();
                             if (!owner)
                                 return;
                             GameObject* target = context.resolve(path);
                             if constexpr (std::is_same_v<Target, GameObject>) {
                                 if (target) {
                                     assign(static_cast<T&>(*owner), V(target));
                                     return;
                                 }
                             } else {
                                 if (Target* component =
                                         target ? target->getComponent<Target>() : nullptr) {
                                     assign(static_cast<T&>(*owner), V(component));
                                     return;
                                 }
                             }
                             ComponentRegistry::logBadReference(context, name, path);
                         });
                         return true;
                     }});
            } else {
                mInfo->fields.push_back(
                    {std::move(name),
                     [assign](Component& c, std::string_view text, const FieldContext&) {
                         V value{};
                         if (!detail::parseValue(text, value))
                             return false;
                         assign(static_cast<T&>(c), std::move(value));
                         return true;
                     }});
            }
            return *this;
        }
        TypeInfo* mInfo;
    };

    // Registers (or re-registers, replacing the fields) a default-constructible type.
    template <class T> static Builder<T> add(std::string typeName) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        TypeInfo& info = addType(std::move(typeName), std::type_index(typeid(T)));
        if constexpr (std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        else
            info.create = nullptr;
        info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        return Builder<T>(&info);
    }

    static const TypeInfo* find(std::string_view typeName);
    static const TypeInfo* find(std::type_index type);
    // A new unattached component, or nullptr for an unknown type.
    static std::unique_ptr<Component> create(std::string_view typeName);
    // Sets a field by name; logs (with the context's source) an unknown field or a bad value.
    static bool setField(Component& component, std::string_view field, std::string_view value,
                         const FieldContext& context = {});
    static std::vector<std::string> typeNames();
    static void logBadReference(const FieldContext& context, std::string_view field,
                                std::string_view path);
    // Forgets every type (tests).
    static void clear();

  private:
    static TypeInfo& addType(std::string name, std::type_index type);
};

} // namespace engine
