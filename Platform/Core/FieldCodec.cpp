// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/FieldCodec.h"

#include "Platform/Core/TypeRegistry.h"

#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Json/Json.h"

namespace Platform {

namespace {
// Turns JSON values into field values. A mismatch goes to LoadContext::Fail, which throws, so
// lines after a failing check see accepted values only. Scalars, vectors and colours are stored at
// once, while a reference has just its path read and its object looked up later, from the
// context's deferred list. ReadComponents serves the vector and colour readers: it overwrites the
// components the value gives, so callers preload the rest, and it answers false on a wrong shape
// to let each caller word the message.
bool ReadComponents(const Json& value, float* out, std::size_t least, std::size_t most, LoadContext& context)
{
    if (value.is_array() && value.size() >= least && value.size() <= most) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) {
                return false;
            }
            out[i] = value[i].get<float>();
        }
        return true;
    }
    if (value.is_object()) {
        const char* names[] = {"x", "y", "z", "w"};
        for (std::size_t i = 0; i < most; ++i) {
            auto found = value.find(names[i]);
            if (found != value.end()) {
                if (!found->is_number()) {
                    return false;
                }
                out[i] = found->get<float>();
            }
        }
        // The loop above looks up known names only, so this pass is what rejects others: with
        // `most` at 2, a "z" member fails here.
        for (auto& [key, member] : value.items()) {
            bool known = false;
            for (std::size_t i = 0; i < most; ++i) {
                known = known || key == names[i];
            }
            if (!known) {
                context.Fail("unknown member \"" + key + "\" of a vector");
            }
        }
        return true;
    }
    return false;
}

// Gives -1 for a character that is no hex digit; 'b' gives 'b' - 'a' + 10 = 11.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string JsonKind(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    // dump() keeps the quotes, so a message tells the text "5" from the number 5.
    case Json::value_t::string: return "the text " + value.dump();
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + value.dump();
    default: return "a value of another kind";
    }
}

namespace FieldReaders {

bool Bool(const Json& value, LoadContext& context)
{
    if (!value.is_boolean()) {
        context.Fail("expected true or false, found " + JsonKind(value));
    }
    return value.get<bool>();
}

long long WholeNumber(const Json& value, LoadContext& context)
{
    // A value of another kind and a number with no integer result both end as an empty optional,
    // so one check covers them before the dereference.
    auto number = value.is_number() ? JsonValueInteger(value) : std::nullopt;
    if (!number) {
        context.Fail("expected a whole number, found " + JsonKind(value));
    }
    return *number;
}

double Number(const Json& value, LoadContext& context)
{
    if (!value.is_number()) {
        context.Fail("expected a number, found " + JsonKind(value));
    }
    return value.get<double>();
}

std::string Text(const Json& value, LoadContext& context)
{
    if (!value.is_string()) {
        context.Fail("expected a text, found " + JsonKind(value));
    }
    return value.get<std::string>();
}

// The pointer leads into `value` itself, so it must not outlive it. Null lets the enumeration
// reader go on to try a number.
const std::string* MemberName(const Json& value) { return value.is_string() ? value.get_ptr<const std::string*>() : nullptr; }

void FailUnknownMemberName(const Json& value, LoadContext& context) { context.Fail("unknown member name " + value.dump()); }

std::size_t ListSize(const Json& value, LoadContext& context)
{
    if (!value.is_array()) {
        context.Fail("expected a list, found " + JsonKind(value));
    }
    return value.size();
}

// The index is not checked here; callers keep it below what ListSize returned for the same value.
const Json& ListItem(const Json& value, std::size_t index) { return value[index]; }

bool IsNull(const Json& value) { return value.is_null(); }

void Reference(const Json& value, LoadContext& context, std::function<bool(SceneObject& object)> set)
{
    if (value.is_null()) {
        if (!context.NullReferenceAllowed()) {
            context.Fail("a required reference is null");
        }
        return;
    }
    if (!value.is_string()) {
        context.Fail("expected the path of an object, found " + JsonKind(value));
    }
    std::string path = value.get<std::string>();
    // Path, source and file root are copied now because the context will have moved on to other
    // fields or files when the deferred step runs.
    std::string where = context.Path();
    std::string source = context.Source();
    SceneObject* fileRoot = context.FileRoot();
    // `context` is held by reference and `set` may refer to the field being filled, so both must
    // stay in place until RunDeferred has finished.
    context.Defer([set = std::move(set), path, where, source, fileRoot, &context] {
        SceneObject* object = ResolveObjectPath(path, fileRoot, context);
        const bool wholeTree = !path.empty() && path.front() == '/';
        if (wholeTree) {
            context.NoteWholeTreeReference(object != nullptr);
        }
        // A tree checked by itself may lack the object a "/" path names, so the field stays empty;
        // a path relative to the file must still resolve.
        if (!object && context.CheckingAlone() && wholeTree) {
            return;
        }
        if (!object) {
            LoadContext::FailAt(source, where, "no object at \"" + path + "\"");
        }
        if (!set(*object)) {
            LoadContext::FailAt(source, where, "the object at \"" + path + "\" has no such component");
        }
    });
}

}  // namespace FieldReaders

SceneObject* ResolveObjectPath(const std::string& path, SceneObject* fileRoot, LoadContext& context)
{
    // "/menu/title" is looked up as "menu/title" from the context's root, while "menu/title"
    // starts at the file's root, or at the context's root when no file root was noted.
    if (!path.empty() && path.front() == '/') {
        SceneObject* root = context.Root();
        return root ? root->Find(path.substr(1)) : nullptr;
    }
    SceneObject* base = fileRoot ? fileRoot : context.Root();
    return base ? base->Find(path) : nullptr;
}

void FieldCodec<Vec2>::Read(Vec2& out, const Json& value, LoadContext& context)
{
    // Reading into a copy leaves `out` untouched when the value is refused halfway.
    float parts[2] = {out.x, out.y};
    if (!ReadComponents(value, parts, 2, 2, context)) {
        context.Fail("expected [x, y], found " + JsonKind(value));
    }
    out = {parts[0], parts[1]};
}

void FieldCodec<Vec3>::Read(Vec3& out, const Json& value, LoadContext& context)
{
    // Preloading keeps what the value omits: on (1, 2, 3), the list [4, 5] gives (4, 5, 3) and
    // {"y": 7} gives (1, 7, 3).
    float parts[3] = {out.x, out.y, out.z};
    if (!ReadComponents(value, parts, 2, 3, context)) {
        context.Fail("expected [x, y, z], found " + JsonKind(value));
    }
    out = {parts[0], parts[1], parts[2]};
}

void FieldCodec<Color>::Read(Color& out, const Json& value, LoadContext& context)
{
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            // Alpha starts at 1, so the seven-character form is opaque.
            float parts[4] = {0, 0, 0, 1};
            bool good = true;
            // "#FF8000" runs for i = 0, 1, 2 and gives 255/255, 128/255 and 0/255; nine characters
            // add a fourth round for alpha.
            for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
                int high = HexDigit(text[1 + i * 2]);
                int low = HexDigit(text[2 + i * 2]);
                good = good && high >= 0 && low >= 0;
                parts[i] = static_cast<float>(high * 16 + low) / 255.0f;
            }
            // A bad digit leaves `good` false, which discards the parts and falls through to the
            // failure below.
            if (good) {
                out = {parts[0], parts[1], parts[2], parts[3]};
                return;
            }
        }
        context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + JsonKind(value));
    }
    // Alpha is preloaded with 1 rather than out.a, so [r, g, b] makes the colour opaque whatever
    // it was before. The list check keeps out the {"x": ...} form that ReadComponents would
    // accept.
    float parts[4] = {out.r, out.g, out.b, 1.0f};
    if (!value.is_array() || !ReadComponents(value, parts, 3, 4, context)) {
        context.Fail("expected [r, g, b, a], found " + JsonKind(value));
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
}

void FieldCodec<std::shared_ptr<const ObjectTemplate>>::Read(std::shared_ptr<const ObjectTemplate>& out,
                                                             const Json& value, LoadContext& context)
{
    out = nullptr;
    if (value.is_null()) {
        return;
    }
    if (value.is_string()) {
        out = ObjectTemplate::Resolve(value.get<std::string>(), context);
        return;
    }
    if (value.is_object()) {
        // An inline template has no id of its own, so it is given the place where it was written.
        out = ObjectTemplate::FromJson(value, context.Source() + " at " + context.Path());
        return;
    }
    context.Fail("expected a template id or description, found " + JsonKind(value));
}

}  // namespace Platform
