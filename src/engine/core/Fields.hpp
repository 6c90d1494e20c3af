#pragma once
// Field declarations. A component lists its authorable fields once, in Fields(FieldVisitor&);
// the JSON loader, cloning and state dumps all walk that same list.
//   void Fields(FieldVisitor& v) override { v("health", health); v("head", head); }
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Quaternion.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class SceneObject;
class Transform;
class FieldVisitor;
class Template;

/// A reference to a template by name, resolved when the owning object is built.
struct TemplateRef {
  std::string name;
  const Template* get() const;
  explicit operator bool() const { return get() != nullptr; }
};

/// A type-erased Ref<T> field: the loader hands it the object a path names.
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  /// Points the ref at obj (or what of T it carries); false when obj has no T.
  virtual bool Bind(SceneObject* obj) = 0;
  virtual SceneObject* Target() const = 0;
  virtual const char* ExpectedType() const = 0;
};

class ListSlot {
 public:
  virtual ~ListSlot() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

class StructSlot {
 public:
  virtual ~StructSlot() = default;
  virtual void VisitFields(FieldVisitor& v) = 0;
};

/// Bounds, both inclusive, that a number field (every coordinate of a vector, every element of a
/// list) must keep; the loader refuses a file that breaks them. Declared beside the field:
///   v("radius", radius_, kSizeRange);
struct FieldRange {
  float min;
  float max;
};
/// A physical extent: above zero and small enough that the physics never sees an absurd shape.
inline constexpr FieldRange kSizeRange{1e-4f, 1e4f};
/// An extent that may also be zero (a rounding radius, an offset length).
inline constexpr FieldRange kExtentRange{0.0f, 1e4f};
/// A position or offset inside the world.
inline constexpr FieldRange kCoordinateRange{-1e5f, 1e5f};
/// Marks a reference the component cannot work without; a file that leaves it empty is refused.
struct RequiredRef {};
inline constexpr RequiredRef kRequired{};

/// Names for an enum's values in files; specialise with `static constexpr std::string_view names[]`.
template <class E>
struct EnumNames;

namespace detail {
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) { t.Fields(v); };
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, bool& v) = 0;
  virtual void Visit(const char* name, int& v) = 0;
  virtual void Visit(const char* name, float& v) = 0;
  virtual void Visit(const char* name, std::string& v) = 0;
  virtual void Visit(const char* name, Vector2& v) = 0;
  virtual void Visit(const char* name, Vector3& v) = 0;
  /// Files hold Euler angles in degrees (a number alone is a z angle).
  virtual void Visit(const char* name, Quaternion& v) = 0;
  virtual void Visit(const char* name, Color& v) = 0;
  virtual void Visit(const char* name, TemplateRef& v) = 0;
  virtual void VisitEnum(const char* name, int& value, std::span<const std::string_view> names) = 0;
  virtual void VisitRef(const char* name, RefSlot& ref) = 0;
  virtual void VisitList(const char* name, ListSlot& list) = 0;
  virtual void VisitStruct(const char* name, StructSlot& s) = 0;

  /// Called after a ranged field was visited; the loader fails when `value` breaks `range`.
  virtual void CheckRange(const char* /*name*/, float /*value*/, FieldRange /*range*/) {}
  /// Called after a required reference was visited; the loader fails when it is empty.
  virtual void CheckRequired(const char* /*name*/, const RefSlot& /*ref*/) {}

  template <class T>
  void operator()(const char* name, T& value);
  template <class T>
  void operator()(const char* name, T& value, FieldRange range);
  template <class T>
  void operator()(const char* name, Ref<T>& value, RequiredRef);
};

namespace detail {
template <class T>
class TypedRefSlot final : public RefSlot {
 public:
  explicit TypedRefSlot(Ref<T>& r) : ref_(r) {}
  bool Bind(SceneObject* obj) override;
  SceneObject* Target() const override;
  const char* ExpectedType() const override;

 private:
  Ref<T>& ref_;
};

template <class T>
class VectorSlot final : public ListSlot {
 public:
  explicit VectorSlot(std::vector<T>& v) : v_(v) {}
  size_t Size() const override { return v_.size(); }
  void Resize(size_t n) override { v_.resize(n); }
  void VisitElement(size_t i, FieldVisitor& visitor) override {
    if constexpr (std::is_same_v<T, bool>) {
      bool b = v_[i];
      visitor("", b);
      v_[i] = b;
    } else {
      visitor("", v_[i]);
    }
  }

 private:
  std::vector<T>& v_;
};

template <class T>
class FieldsSlot final : public StructSlot {
 public:
  explicit FieldsSlot(T& t) : t_(t) {}
  void VisitFields(FieldVisitor& v) override { t_.Fields(v); }

 private:
  T& t_;
};
}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
  if constexpr (detail::IsRef<T>::value) {
    detail::TypedRefSlot slot(value);
    VisitRef(name, slot);
  } else if constexpr (detail::IsVector<T>::value) {
    detail::VectorSlot slot(value);
    VisitList(name, slot);
  } else if constexpr (detail::NamedEnum<T>) {
    int v = static_cast<int>(value);
    VisitEnum(name, v, std::span<const std::string_view>(EnumNames<T>::names));
    value = static_cast<T>(v);
  } else if constexpr (std::is_enum_v<T>) {
    int v = static_cast<int>(value);
    Visit(name, v);
    value = static_cast<T>(v);
  } else if constexpr (detail::HasFields<T>) {
    detail::FieldsSlot slot(value);
    VisitStruct(name, slot);
  } else if constexpr (std::is_same_v<T, unsigned> || std::is_same_v<T, uint32_t>) {
    int v = static_cast<int>(value);
    Visit(name, v);
    value = static_cast<T>(v);
  } else {
    Visit(name, value);
  }
}

template <class T>
void FieldVisitor::operator()(const char* name, T& value, FieldRange range) {
  (*this)(name, value);
  auto check = [&](const auto& v) {
    using V = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<V, Vector2>) {
      CheckRange(name, v.x, range);
      CheckRange(name, v.y, range);
    } else if constexpr (std::is_same_v<V, Vector3>) {
      CheckRange(name, v.x, range);
      CheckRange(name, v.y, range);
      CheckRange(name, v.z, range);
    } else {
      static_assert(std::is_arithmetic_v<V>, "ranges bound numbers and vectors");
      CheckRange(name, static_cast<float>(v), range);
    }
  };
  if constexpr (detail::IsVector<T>::value) {
    for (const auto& element : value) check(element);
  } else {
    check(value);
  }
}

template <class T>
void FieldVisitor::operator()(const char* name, Ref<T>& value, RequiredRef) {
  detail::TypedRefSlot slot(value);
  VisitRef(name, slot);
  CheckRequired(name, slot);
}

}  // namespace engine
