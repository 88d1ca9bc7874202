/*
 * Turns scene and template JSON into GameObjects in two passes: objects and components are built
 * first, then the queued references between them are resolved, so a field may name an object that
 * comes later in the file. ContentLoader finds and parses a file and hands it to a FileBuilder,
 * which lives for one build and owns the objects until the loader moves them out. Components read
 * their values through Fields, which calls back into the builder for references, templates and
 * assets. A ContentError ends the build and discards its objects, while a missing asset is
 * reported and the build goes on. Parsed templates and the error lines already written stay in the
 * loader from one build to the next.
 */
#include "engine/Content.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/ContentCache.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

// ---- registries ----

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view className) const {
    // An unknown class gives null rather than an exception; BuildComponent turns that into a fault
    // at the component's "class" field.
    const auto it = factories_.find(className);
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view className) const {
    return factories_.find(className) != factories_.end();
}

std::string ComponentRegistry::NameOf(const std::type_info& type) const {
    // The key is the exact dynamic type, so a class derived from a registered one is not found
    // under its base's name. A class registered under two names can be created by both, but the
    // later name is the one returned here.
    const auto it = names_.find(std::type_index(type));
    return it == names_.end() ? std::string() : it->second;
}

// ---- fields ----

namespace {
// Escapes a key for use in a JSON pointer: "a/b~c" becomes "a~1b~0c". Going through the key once,
// character by character, keeps the '~' of an escape already written from being escaped again.
std::string EscapePointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

const char* JsonTypeName(const nlohmann::json& value) {
    // Integers also pass is_number, so this test has to come first. The split matters for messages
    // such as "expected an integer, got a number" when the file holds 1.5.
    if (value.is_number_integer())
        return "an integer";
    if (value.is_number())
        return "a number";
    return value.type_name();
}
}  // namespace

// Keeps references to the JSON object and the context, not copies, so both must outlive the
// Fields.
Fields::Fields(const nlohmann::json& object, std::string pointer, FieldContext& context)
    : object_(object), pointer_(std::move(pointer)), context_(context) {}

bool Fields::Has(std::string_view key) const {
    return object_.find(key) != object_.end();
}

std::string Fields::PointerOf(std::string_view key) const {
    return pointer_ + "/" + EscapePointerToken(key);
}

// Compares the object's keys with those Get recorded, so a key counts as read only if the reading
// code asked for it. The JSON object iterates in key order; callers that report front() therefore
// name the alphabetically first unread key.
std::vector<std::string> Fields::Unread(const std::vector<std::string>& ignored) const {
    std::vector<std::string> unread;
    for (const auto& [key, value] : object_.items()) {
        if (std::find(used_.begin(), used_.end(), key) != used_.end())
            continue;
        if (std::find(ignored.begin(), ignored.end(), key) != ignored.end())
            continue;
        unread.push_back(key);
    }
    return unread;
}

void Fields::WrongType(const std::string& pointer, const char* expected,
                       const nlohmann::json& value) {
    throw ContentError(pointer,
                       std::string("expected ") + expected + ", got " + JsonTypeName(value));
}

// Integers are accepted too, so 3 reads as 3.0f. The value passes through float even when the
// field is a double, which limits such a field to float precision.
float Fields::Number(const nlohmann::json& value, const std::string& pointer) {
    if (!value.is_number())
        WrongType(pointer, "a number", value);
    return value.get<float>();
}

// ---- building a file ----

namespace {

// The region in which object paths are looked up: one for the file being built and one more for
// each template copy placed in it. Pending references and nested scopes point at it, so it must
// stay at its address until Resolve is done.
struct Scope {
    bool isTemplate = false;
    GameObject* templateRoot = nullptr;   // paths in a template start at its root
    std::vector<GameObject*> sceneRoots;  // paths in a scene start at one of its roots
    // For a template copy placed in another file: where it was placed, so that a fault found
    // later names the place in that file.
    const Scope* outer = nullptr;
    std::string placedAt;
    std::string templateName;
};

// Template copies inside template copies could nest objects without end; every walk of the
// hierarchy would then run out of stack.
constexpr int kMaxObjectDepth = 64;

// Counts the object itself, so a root has depth 1 and its child depth 2.
int DepthOf(const GameObject& object) {
    int depth = 1;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        ++depth;
    return depth;
}

// A reference read from a component but not yet looked up. It holds its own copy of the JSON
// value, while the scope is borrowed from the builder.
struct PendingReference {
    const Scope* scope;
    nlohmann::json value;
    std::string pointer;
    // Writes the result straight into the component's field through a pointer taken when the field
    // was read. The field must not move or die before Resolve: a Read that fills a local variable
    // or later grows a vector of Refs would leave this pointer dangling.
    std::function<void(GameObject*, Component*)> set;
    // Null marks a reference to an object; matches is then empty and must not be called.
    const std::type_info* componentType;
    std::function<bool(Component&)> matches;
};

}  // namespace

// Builds one file and is then thrown away. References, assets and template lookups that Fields
// meets come back here through FieldContext, with currentScope_ telling which scope the component
// being read belongs to.
class FileBuilder final : public FieldContext {
  public:
    FileBuilder(ContentLoader& loader, std::string file)
        : loader_(loader), file_(std::move(file)) {}

    // Owns all objects of the file in one flat list, children included; the hierarchy itself lives
    // in the transforms. A parent is added before its children, so for a template the first
    // element is the root.
    ContentLoader::Built built;

    void BuildScene(const nlohmann::json& document) {
        if (!document.is_object())
            throw ContentError("", "a scene file holds an object");
        RejectUnknownKeys(document, "", {"objects"});
        const auto objects = document.find("objects");
        if (objects == document.end())
            throw ContentError("", "missing field 'objects'");
        if (!objects->is_array())
            throw ContentError("/objects", "expected an array");
        Scope& scope = NewScope();
        for (std::size_t i = 0; i < objects->size(); ++i) {
            GameObject& root =
                BuildObject((*objects)[i], "/objects/" + std::to_string(i), nullptr, scope);
            // A root is listed only after it has been built, which is early enough because paths
            // are not looked up before Resolve. A template copy placed at the top level is listed
            // too, so scene paths can lead into it.
            scope.sceneRoots.push_back(&root);
        }
        Resolve();
    }

    void BuildTemplate(const nlohmann::json& document, const std::string& name) {
        Scope& scope = NewScope();
        scope.isTemplate = true;
        // Putting the template's own name on the stack lets BuildTemplateInstance refuse a copy of
        // it anywhere below. A throw skips the pop, which does no harm since the builder is
        // discarded then.
        templateStack_.push_back(name);
        BuildObject(document, "", nullptr, scope);
        templateStack_.pop_back();
        Resolve();
    }

    void DeferObjectReference(const nlohmann::json& value, std::string pointer,
                              std::function<void(GameObject*, Component*)> set,
                              const std::type_info* componentType,
                              std::function<bool(Component&)> matches) override {
        // The scope is recorded now because it is known only while components are being read;
        // BuildComponents sets it before any component can get here.
        pending_.push_back({currentScope_, value, std::move(pointer), std::move(set), componentType,
                            std::move(matches)});
    }

    bool HasTemplate(std::string_view name) const override { return loader_.HasTemplate(name); }

    std::shared_ptr<Asset> LoadAsset(std::string_view path, const std::string& pointer) override {
        auto asset = loader_.resources_.LoadAsset(path);
        if (!asset)
            ReportFault(pointer, "dangling reference: no asset '" + std::string(path) + "'");
        return asset;
    }

    // Told in terms of this file, through the template copies the field sits in.
    void ReportFault(const std::string& pointer, const std::string& message) override {
        ContentError fault(pointer, message);
        // Goes from the innermost copy outwards, each step restating the fault in the terms of the
        // file around it. The scene or the template being built has no outer scope, which ends the
        // loop.
        for (const Scope* s = currentScope_; s && s->outer; s = s->outer)
            fault = InPlacedCopy(*s, fault);
        loader_.ReportOnce(file_ + ": " + (fault.pointer().empty() ? "/" : fault.pointer()) + ": " +
                           fault.what() + "; the field is left empty");
    }

  private:
    Scope& NewScope() {
        // Each scope is allocated on its own because references and inner scopes keep raw pointers
        // to it; scopes stored by value would move when the vector grows.
        scopes_.push_back(std::make_unique<Scope>());
        return *scopes_.back();
    }

    // Refuses keys outside the list, so a misspelt "postion" stops the file instead of being
    // silently ignored.
    static void RejectUnknownKeys(const nlohmann::json& object, const std::string& pointer,
                                  std::initializer_list<const char*> known) {
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            const bool isKnown =
                std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
            if (!isKnown)
                throw ContentError(pointer + "/" + key, "unknown key '" + key + "'");
        }
    }

    // Each field starts from the object's current value and an absent key leaves it alone, so this
    // can be applied twice to one object. A template root with scale 2 placed by an entry that
    // gives only "position" moves there and keeps its scale. The same layering puts an authored
    // child over a model object.
    void ApplyObjectFields(const nlohmann::json& entry, const std::string& pointer,
                           GameObject& object) {
        Fields fields(entry, pointer, *this);
        std::string name = object.name();
        fields.Get("name", name);
        object.SetName(name);
        bool active = object.activeSelf_;  // a template copy keeps its template's flag
        fields.Get("active", active);
        object.SetActiveSelf(active);
        int layer = object.layer();
        fields.Get("layer", layer);
        if (layer < 0 || layer > 31)
            throw ContentError(pointer + "/layer", "layer must be 0 to 31");
        object.layer_ = layer;
        std::string tag = object.tag();
        fields.Get("tag", tag);
        object.SetTag(tag);
        Transform& t = object.transform();
        glm::vec3 v = t.localPosition();
        fields.Get("position", v);
        t.SetLocalPosition(v);
        // The current rotation is not read back as a starting value, so this guard is what keeps
        // it when the key is absent. Four elements mean a quaternion; anything else goes to the
        // Euler branch, where Get refuses a value that is not an array of 3 numbers.
        if (fields.Has("rotation")) {
            if (const auto& value = entry["rotation"]; value.is_array() && value.size() == 4) {
                glm::vec4 q(0.0f);
                fields.Get("rotation", q);
                // The file's order is x, y, z, w but glm's constructor takes w first: [0, 0, 0, 1]
                // becomes quat(1, 0, 0, 0), the identity.
                const glm::quat rotation(q.w, q.x, q.y, q.z);
                const float length = glm::length(rotation);
                // The comparison is negated so that a NaN length fails it as well. What passes is
                // scaled to unit length: [0, 0, 0, 2] has length 2 and ends as the identity.
                if (!(length > 1e-6f) || !std::isfinite(length))
                    throw ContentError(pointer + "/rotation", "a quaternion has a length");
                t.SetLocalRotation(rotation / length);
            } else {
                glm::vec3 euler(0.0f);
                fields.Get("rotation", euler);
                t.SetLocalEulerAngles(euler);
            }
        }
        v = t.localScale();
        fields.Get("scale", v);
        t.SetLocalScale(v);
    }

    // Builds an entry and what lies below it, parent first: the object, its fields, its
    // components, the model's objects, then the authored children that no model object claimed.
    // References read on the way are only queued, so components may name children that do not
    // exist yet.
    GameObject& BuildObject(const nlohmann::json& entry, const std::string& pointer,
                            GameObject* parent, Scope& scope) {
        if (!entry.is_object())
            throw ContentError(pointer, "expected an object");
        // A parent at depth 63 may still get a child, at depth 64; a parent at depth 64 may not.
        if (parent && DepthOf(*parent) >= kMaxObjectDepth)
            throw ContentError(pointer, "objects nested deeper than " +
                                            std::to_string(kMaxObjectDepth) + " levels");
        // Checked before the known keys because a template copy accepts a different set: it has no
        // components or children of its own, and its name is optional.
        const auto templateName = entry.find("template");
        if (templateName != entry.end())
            return BuildTemplateInstance(entry, pointer, parent, *templateName, scope);

        RejectUnknownKeys(entry, pointer,
                          {"name", "active", "layer", "tag", "position", "rotation", "scale",
                           "model", "components", "children"});
        if (!entry.contains("name") || !entry["name"].is_string())
            throw ContentError(pointer + "/name", "every object needs a name (a string)");
        GameObject& object = NewObject(entry["name"].get<std::string>(), parent, scope);
        ApplyObjectFields(entry, pointer, object);
        BuildComponents(entry, pointer, object, scope);

        // One flag per authored child, set when a model object takes that child. It stays empty
        // without a model, and then all authored children are built as plain objects.
        std::vector<bool> matched;
        if (const auto model = entry.find("model"); model != entry.end()) {
            const nlohmann::json& nodes = ModelObjects(*model, pointer + "/model");
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                BuildModelObject(nodes[i], pointer + "/model", entry, pointer, matched, object,
                                 scope);
            }
        }
        BuildUnmatchedChildren(entry, pointer, matched, object, scope);
        return object;
    }

    // Creates the object, gives it to built and attaches it to its parent. The returned reference
    // stays valid as built grows, because only the owning pointers move. The first object made in
    // a template scope becomes the root its paths start from, which relies on parents being made
    // before their children.
    GameObject& NewObject(std::string name, GameObject* parent, Scope& scope) {
        auto owned = std::make_unique<GameObject>(std::move(name));
        GameObject& object = *owned;
        built.push_back(std::move(owned));
        if (parent)
            object.transform().SetParent(&parent->transform(), false);
        if (scope.isTemplate && !scope.templateRoot)
            scope.templateRoot = &object;
        return object;
    }

    void BuildComponents(const nlohmann::json& entry, const std::string& pointer,
                         GameObject& object, Scope& scope) {
        // currentScope_ is set only while components are read. Restoring it keeps a later reader
        // from recording its references in the wrong scope.
        Scope* previous = currentScope_;
        currentScope_ = &scope;
        if (const auto components = entry.find("components"); components != entry.end()) {
            if (!components->is_array())
                throw ContentError(pointer + "/components", "expected an array");
            for (std::size_t i = 0; i < components->size(); ++i) {
                BuildComponent((*components)[i], pointer + "/components/" + std::to_string(i),
                               object);
            }
        }
        currentScope_ = previous;
    }

    // The authored children of an entry; none when it has no "children".
    static const nlohmann::json* ChildrenOf(const nlohmann::json& entry,
                                            const std::string& pointer) {
        const auto children = entry.find("children");
        if (children == entry.end())
            return nullptr;
        if (!children->is_array())
            throw ContentError(pointer + "/children", "expected an array");
        return &*children;
    }

    void BuildUnmatchedChildren(const nlohmann::json& entry, const std::string& pointer,
                                const std::vector<bool>& matched, GameObject& object,
                                Scope& scope) {
        const nlohmann::json* children = ChildrenOf(entry, pointer);
        if (!children)
            return;
        for (std::size_t i = 0; i < children->size(); ++i) {
            // matched can be shorter than children, since it is sized only once a model object is
            // compared with them; entries beyond its end count as unclaimed.
            if (i < matched.size() && matched[i])
                continue;
            BuildObject((*children)[i], pointer + "/children/" + std::to_string(i), &object, scope);
        }
    }

    // The objects of the model an entry names. A model that cannot be read costs only its
    // objects: the entry is built without them (no mesh), after one error line.
    const nlohmann::json& ModelObjects(const nlohmann::json& value, const std::string& pointer) {
        // The function returns a reference, so the empty result needs storage that outlives the
        // call.
        static const nlohmann::json kNoObjects = nlohmann::json::array();
        // A value of the wrong type refuses the whole file, unlike an asset that is missing or is
        // not a model, which only leaves the entry without the model's objects.
        if (!value.is_string())
            throw ContentError(pointer, "expected a model's asset path");
        const auto path = value.get<std::string>();
        auto asset = LoadAsset(path, pointer);
        if (!asset)
            return kNoObjects;  // told by LoadAsset
        const auto* model = dynamic_cast<const ObjectTreeAsset*>(asset.get());
        if (!model) {
            ReportFault(pointer, "asset '" + path + "' is not a model");
            return kNoObjects;
        }
        models_.push_back(asset);  // keeps the objects alive while the file builds
        const nlohmann::json& objects = model->objects();
        if (!objects.is_array()) {
            ReportFault(pointer, "model '" + path + "' holds no objects");
            return kNoObjects;
        }
        return objects;
    }

    // One object of a model under `parent`, with the authored child of `owner` that has its
    // name, if there is one (marked in `matched`).
    void BuildModelObject(const nlohmann::json& node, const std::string& modelPointer,
                          const nlohmann::json& owner, const std::string& ownerPointer,
                          std::vector<bool>& matched, GameObject& parent, Scope& scope) {
        // A node that is not an object, or whose name is not a string, makes the JSON library
        // throw its own exception. Build catches that and reports the file as one that cannot be
        // built.
        const std::string name = node.value("name", std::string());
        // The node lives in the model, not in this file, so no pointer here can reach it; faults
        // give the place of the "model" field and the object's name instead.
        const std::string where = modelPointer + " (object '" + name + "')";
        const nlohmann::json* authored = nullptr;
        std::string authoredPointer;
        if (const nlohmann::json* children = ChildrenOf(owner, ownerPointer)) {
            // Runs for each sibling with the same flags; after the first call the size already
            // fits and earlier claims are kept.
            matched.resize(children->size(), false);
            for (std::size_t i = 0; i < children->size(); ++i) {
                const auto& child = (*children)[i];
                // Takes the first unclaimed child of that name, so two model objects "Wheel" pair
                // with two authored "Wheel" entries in order. Template entries are never taken and
                // become objects of their own. An element that is not an object is passed over
                // here and refused later by BuildObject.
                if (matched[i] || !child.is_object() || child.contains("template") ||
                    child.value("name", std::string()) != name)
                    continue;
                matched[i] = true;
                authored = &child;
                authoredPointer = ownerPointer + "/children/" + std::to_string(i);
                break;
            }
        }
        GameObject& object = NewObject(name, &parent, scope);
        // The model's values go in first so that the authored ones, applied next, win. Components
        // do not replace each other: the object gets those of both.
        ApplyObjectFields(node, where, object);
        BuildComponents(node, where, object, scope);
        if (authored) {
            // "model" is missing from this list, so an entry that stands for a model object cannot
            // bring in a second model.
            RejectUnknownKeys(*authored, authoredPointer,
                              {"name", "active", "layer", "tag", "position", "rotation", "scale",
                               "components", "children"});
            ApplyObjectFields(*authored, authoredPointer, object);
            BuildComponents(*authored, authoredPointer, object, scope);
        }
        // Shared by all children of this node, so that two of them cannot claim the same authored
        // entry.
        std::vector<bool> authoredMatched;
        if (const auto children = node.find("children"); children != node.end()) {
            for (const auto& child : *children) {
                if (authored) {
                    BuildModelObject(child, modelPointer, *authored, authoredPointer,
                                     authoredMatched, object, scope);
                } else {
                    // With no authored counterpart the owner is an empty object: nothing can
                    // match, and the subtree is built just as the model has it.
                    std::vector<bool> none;
                    BuildModelObject(child, modelPointer, nlohmann::json::object(), "", none,
                                     object, scope);
                }
            }
        }
        if (authored)
            BuildUnmatchedChildren(*authored, authoredPointer, authoredMatched, object, scope);
    }

    GameObject& BuildTemplateInstance(const nlohmann::json& entry, const std::string& pointer,
                                      GameObject* parent, const nlohmann::json& nameValue,
                                      const Scope& outer) {
        RejectUnknownKeys(
            entry, pointer,
            {"template", "name", "active", "layer", "tag", "position", "rotation", "scale"});
        if (!nameValue.is_string())
            throw ContentError(pointer + "/template", "expected a template name");
        const auto name = nameValue.get<std::string>();
        // The stack holds the templates being built at this moment, not all those seen so far. Two
        // copies of one template side by side are fine, while A containing B containing A is
        // refused.
        if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end())
            throw ContentError(pointer + "/template", "template '" + name + "' contains itself");
        std::string error;
        // The document belongs to the loader's template cache and stays valid while this copy is
        // built, even if nested copies add more templates to it.
        const nlohmann::json* document = loader_.LoadTemplateJson(name, error);
        if (!document)
            throw ContentError(pointer + "/template", error);

        // The copy's own references resolve inside the copy.
        Scope& scope = NewScope();
        scope.isTemplate = true;
        scope.outer = &outer;
        scope.placedAt = pointer;
        scope.templateName = name;
        templateStack_.push_back(name);
        GameObject* built_root = nullptr;
        try {
            // The pointer starts again at "" because the template is a document of its own. A
            // fault inside is restated below once per level of nesting, so it ends up in the terms
            // of the file being built.
            built_root = &BuildObject(*document, "", parent, scope);
        } catch (const ContentError& e) {
            templateStack_.pop_back();
            throw InPlacedCopy(scope, e);
        }
        templateStack_.pop_back();
        // When the template's root is itself a copy of another template, the inner call has
        // already written that name; this overwrites it, so the outermost template's name remains.
        built_root->templateName_ = name;
        // Applied after the template's own fields so that the placing entry wins. It stands
        // outside the try because a fault here belongs to the entry, not to the template.
        ApplyObjectFields(entry, pointer, *built_root);
        return *built_root;
    }

    void BuildComponent(const nlohmann::json& entry, const std::string& pointer,
                        GameObject& object) {
        if (!entry.is_object())
            throw ContentError(pointer, "expected an object");
        const auto className = entry.find("class");
        if (className == entry.end() || !className->is_string())
            throw ContentError(pointer + "/class", "every component needs a class (a string)");
        const auto name = className->get<std::string>();
        auto component = loader_.components_.Create(name);
        if (!component)
            throw ContentError(pointer + "/class", "unknown class '" + name + "'");
        Fields fields(entry, pointer, *this);
        bool enabled = true;
        fields.Get("enabled", enabled);
        component->enabled_ = enabled;
        // The component joins its object before Read runs, so Read works on the instance that
        // stays: references queued by it keep pointers to its fields.
        Component& added = object.AddComponent(std::move(component));
        added.Read(fields);
        // Read has to ask for each key it accepts, since whatever is left over refuses the file.
        // "class" is ignored here because it was taken from the JSON directly, not through fields.
        const auto unread = fields.Unread({"class", "enabled"});
        if (!unread.empty())
            throw ContentError(pointer + "/" + unread.front(),
                               "unknown field '" + unread.front() + "' of class " + name);
    }

    GameObject* FindPath(const Scope& scope, std::string_view path) const {
        if (scope.isTemplate) {
            if (path.empty() || path == ".")
                return scope.templateRoot;
            Transform* t = scope.templateRoot->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        const auto slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        // Roots may share a name. "HUD" gives the first of them, but "HUD/Reward1" goes on to the
        // next "HUD" when the first has no such child.
        for (GameObject* root : scope.sceneRoots) {
            if (root->name() != rootName)
                continue;
            if (slash == std::string_view::npos)
                return root;
            Transform* t = root->transform().Find(path.substr(slash + 1));
            if (t)
                return &t->gameObject();
        }
        return nullptr;
    }

    // A fault inside a template copy, told in terms of the file the copy was placed in.
    static ContentError InPlacedCopy(const Scope& copy, const ContentError& fault) {
        // A fault at /components/0/clip in template Pill, placed at /objects/2, becomes one at
        // /objects/2/template reading "in template 'Pill' at /components/0/clip: " and then the
        // old message.
        return ContentError(copy.placedAt + "/template",
                            "in template '" + copy.templateName + "' at " +
                                (fault.pointer().empty() ? "/" : fault.pointer()) + ": " +
                                fault.what());
    }

    void Resolve() {
        // Handles the references of the file and of all copies in it, in the order they were read;
        // the first that fails ends the build. currentScope_ is null by now, so each reference
        // relies on the scope it recorded.
        for (const auto& ref : pending_) {
            try {
                ResolveOne(ref);
            } catch (const ContentError& fault) {
                // Copies resolve with the whole file, after their own build has returned.
                ContentError error = fault;
                for (const Scope* s = ref.scope; s && s->outer; s = s->outer)
                    error = InPlacedCopy(*s, error);
                // Throws the rewritten error; a bare rethrow would send on the original, without
                // the place of the copy.
                throw error;
            }
        }
        pending_.clear();
    }

    void ResolveOne(const PendingReference& ref) {
        std::string path;
        std::string className;
        if (ref.value.is_string()) {
            path = ref.value.get<std::string>();
        } else if (ref.value.is_object() && ref.value.contains("object") &&
                   ref.value["object"].is_string()) {
            path = ref.value["object"].get<std::string>();
            if (ref.value.contains("component")) {
                if (!ref.value["component"].is_string())
                    throw ContentError(ref.pointer + "/component", "expected a class name");
                className = ref.value["component"].get<std::string>();
            }
            for (const auto& [key, v] : ref.value.items()) {
                if (key != "object" && key != "component")
                    throw ContentError(ref.pointer + "/" + key, "unknown key '" + key + "'");
            }
        } else {
            throw ContentError(
                ref.pointer, "expected an object path or {\"object\": path, \"component\": class}");
        }
        GameObject* target = FindPath(*ref.scope, path);
        if (!target)
            throw ContentError(ref.pointer, "dangling reference: no object '" + path + "'");
        // A plain object field gets no component, and naming one is refused rather than ignored.
        if (!ref.componentType) {
            if (!className.empty())
                throw ContentError(ref.pointer, "this field refers to an object, not a component");
            ref.set(target, nullptr);
            return;
        }
        Component* match = nullptr;
        // The first component that fits wins. matches accepts classes derived from the field's
        // type, whereas a class name in the file must equal the registered name of the component's
        // exact class, which lets the file pick one of several that fit.
        for (const auto& c : target->components()) {
            if (!ref.matches(*c))
                continue;
            // typeid on a reference to a polymorphic object yields its dynamic class, which is the
            // key NameOf looks up.
            const Component& candidate = *c;
            if (!className.empty() && loader_.components_.NameOf(typeid(candidate)) != className)
                continue;
            match = c.get();
            break;
        }
        if (!match) {
            const std::string wanted =
                className.empty() ? ShortTypeName(*ref.componentType) : className;
            throw ContentError(ref.pointer,
                               "dangling reference: object '" + path + "' has no " + wanted);
        }
        ref.set(target, match);
    }

    ContentLoader& loader_;
    std::string file_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<PendingReference> pending_;
    std::vector<std::string> templateStack_;
    std::vector<std::shared_ptr<Asset>> models_;
    Scope* currentScope_ = nullptr;
};

// ---- the loader ----

ContentLoader::ContentLoader(std::filesystem::path contentDir, const ComponentRegistry& components,
                             ResourceStore& resources,
                             std::vector<std::filesystem::path> sharedDirs)
    : contentDir_(std::move(contentDir)),
      sharedDirs_(std::move(sharedDirs)),
      components_(components),
      resources_(resources) {}

// The whole line is the key, so the same fault in another file or at another place is still told.
// The set lasts as long as the loader, so building a bad file again stays quiet about faults
// already told.
void ContentLoader::ReportOnce(const std::string& line) {
    // A template is built again for every copy: its faults are told the first time only.
    if (reported_.insert(line).second)
        Log::Error(line);
}

// Takes the name as it stands; HasScene and HasTemplate check it with IsPlainName before they look
// on disk. A file in contentDir hides one of the same name in the shared folders.
std::filesystem::path ContentLoader::ContentFile(const char* folder, std::string_view name) const {
    const std::string file = std::string(name) + ".json";
    auto own = contentDir_ / folder / file;
    if (IsFile(own))
        return own;
    for (const auto& shared : sharedDirs_) {
        auto candidate = shared / folder / file;
        if (IsFile(candidate))
            return candidate;
    }
    return own;
}

std::filesystem::path ContentLoader::ScenePath(std::string_view name) const {
    return ContentFile("scenes", name);
}
std::filesystem::path ContentLoader::TemplatePath(std::string_view name) const {
    return ContentFile("templates", name);
}

namespace {
// A name names a file in one folder, never a path elsewhere.
bool IsPlainName(std::string_view name) {
    // "Pill" and "Pill.v2" pass; "", "..", "ui/Pill" and "ui\Pill" do not. Both separators are
    // refused whatever the platform.
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name != "." && name != "..";
}

// Null means failure, and error then holds the file's path followed by the fault; on success error
// is left alone. BuildTemplate depends on that form to tell whether a message already names its
// file.
std::shared_ptr<const nlohmann::json> ReadJson(const std::filesystem::path& file,
                                               ContentCache* cache, std::string& error) {
    std::string fault;
    if (cache) {
        auto document = cache->Json(file, fault);
        if (!document)
            error = file.string() + ": " + fault;
        return document;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto document = ParseJsonText(text.str(), fault);
    if (!document) {
        error = file.string() + ": " + fault;
        return nullptr;
    }
    return std::make_shared<const nlohmann::json>(std::move(*document));
}
}  // namespace

bool ContentLoader::IsFile(const std::filesystem::path& file) const {
    // Uses the cache here as ReadJson does, so that the check for a file and the reading of it go
    // through the same source.
    return cache_ ? cache_->IsFile(file) : std::filesystem::is_regular_file(file);
}
bool ContentLoader::HasScene(std::string_view name) const {
    return IsPlainName(name) && IsFile(ScenePath(name));
}
bool ContentLoader::HasTemplate(std::string_view name) const {
    return IsPlainName(name) && IsFile(TemplatePath(name));
}

// The pointer stays valid as long as the loader, since entries are never removed. For the same
// reason a template that has been read is not read again if its file changes. Failures are not
// stored, so the next request tries the file anew.
const nlohmann::json* ContentLoader::LoadTemplateJson(std::string_view name, std::string& error) {
    if (const auto it = templateCache_.find(name); it != templateCache_.end())
        return it->second.get();
    if (!HasTemplate(name)) {
        error = "dangling reference: no template '" + std::string(name) + "'";
        return nullptr;
    }
    auto document = ReadJson(TemplatePath(name), cache_, error);
    if (!document)
        return nullptr;
    return templateCache_.emplace(std::string(name), std::move(document)).first->second.get();
}

std::optional<ContentLoader::Built> ContentLoader::BuildScene(std::string_view name) {
    const std::string refused = "scene '" + std::string(name) + "' was not loaded: ";
    if (!HasScene(name)) {
        Log::Error(refused + "not found (" + ScenePath(name).string() + ")");
        return std::nullopt;
    }
    std::string error;
    // Unlike a template, the scene's document is not kept in the loader; this local owner has to
    // last until Build returns, because the builder reads from it by reference.
    const auto document = ReadJson(ScenePath(name), cache_, error);
    if (!document) {
        Log::Error(refused + error);
        return std::nullopt;
    }
    return Build(*document, ScenePath(name), false, "", refused);
}

std::optional<ContentLoader::Built> ContentLoader::BuildTemplate(std::string_view name) {
    std::string error;
    const nlohmann::json* document = LoadTemplateJson(name, error);
    if (!document) {
        // Messages from ReadJson already start with the path and are used as they are. "dangling
        // reference: no template 'Pill'" contains a colon too, so its first word is tested as
        // well, and it gets the path put in front.
        ReportOnce(error.find(':') != std::string::npos && error.rfind("dangling", 0) != 0
                       ? error
                       : TemplatePath(name).string() + ": " + error);
        return std::nullopt;
    }
    auto built = Build(*document, TemplatePath(name), true, std::string(name), "");
    // The first object is the template's root. If that root is a copy of another template, this
    // replaces the name the copy was given.
    if (built && !built->empty())
        built->front()->templateName_ = std::string(name);
    return built;
}

std::optional<ContentLoader::Built> ContentLoader::BuildSceneText(
    std::string_view text, const std::filesystem::path& file) {
    std::string fault;
    const auto document = ParseJsonText(text, fault);
    if (!document) {
        Log::Error(file.string() + ": " + fault);
        return std::nullopt;
    }
    // The path only labels error lines and is not opened. Templates named in the text are still
    // loaded from files and kept in the template cache.
    return Build(*document, file, false, "", "");
}

std::optional<ContentLoader::Built> ContentLoader::BuildTemplateText(
    std::string_view text, const std::string& name, const std::filesystem::path& file) {
    std::string fault;
    const auto document = ParseJsonText(text, fault);
    if (!document) {
        Log::Error(file.string() + ": " + fault);
        return std::nullopt;
    }
    // Passing the name lets the builder refuse text that places a copy of its own template.
    auto built = Build(*document, file, true, name, "");
    if (built && !built->empty())
        built->front()->templateName_ = name;
    return built;
}

std::optional<ContentLoader::Built> ContentLoader::Build(const nlohmann::json& document,
                                                         const std::filesystem::path& file,
                                                         bool isTemplate,
                                                         const std::string& templateName,
                                                         const std::string& refusal) {
    FileBuilder builder(*this, file.string());
    // ContentError is itself a std::exception, so its handler must come first; in the other order
    // a fault would lose its pointer and the refusal prefix.
    try {
        if (isTemplate) {
            builder.BuildTemplate(document, templateName);
        } else {
            builder.BuildScene(document);
        }
    } catch (const ContentError& e) {
        // Nothing of a bad file reaches the scene: the half-built objects go with the builder.
        ReportOnce(refusal + file.string() + ": " + (e.pointer().empty() ? "/" : e.pointer()) +
                   ": " + e.what());
        return std::nullopt;
    } catch (const std::exception& e) {
        // Whatever else reading the file ran into is still the file's fault.
        ReportOnce(file.string() + ": cannot be built (" + e.what() + ")");
        return std::nullopt;
    }
    // built is a member, so it would not be moved by itself on return, and a vector of unique_ptr
    // cannot be copied. The scopes and queued references end with the builder here, after Resolve
    // has finished with them.
    return std::move(builder.built);
}

}  // namespace engine
