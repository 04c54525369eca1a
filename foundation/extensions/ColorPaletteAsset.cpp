/*
 * Keeps a list of materials beside named sets of colours and copies one set's colours onto the
 * materials. A colour is found by material name with a linear search, while the name list and its
 * partner list are paired by index, both in the asset and in a save. Adding or removing a material
 * in the asset passes the change on to its saves. The registrations at the end expose the fields,
 * and the text form of a material, to reflection.
 */
#include "foundation/extensions/ColorPaletteAsset.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "foundation/json/JSONNode.h"
#include "platform/reflection/Reflect.h"

namespace Pelnor::Tools::UI::ColorPalette {

namespace {
// Gives the first position, or -1 when the value is not listed. GetMaterial hands that -1 straight
// to its index overload, which answers null for it.
template <class T>
int32_t IndexOf(const std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}
// A material in a settings file: {"shader": "Name"} with an optional "name"; null for an unset
// slot. An entry that does not fit is logged and read as unset, so the list stays parallel to
// `materialNames`.
Platform::Value MaterialFromText(std::string_view text) {
    using Pelnor::Libs::JSON::JSONNode;
    auto node = JSONNode::Parse(text);
    // The node is tested before it is indexed, so text that yields no object ends with an empty
    // shader name and takes the same logged way out as a missing shader.
    const std::string shader = node && node->IsObject() ? node["shader"].Value() : std::string();
    if (shader.empty()) {
        Engine::Debug::LogError("Color Palette: a material needs its shader's name in \"shader\": " +
                                std::string(text) + "; it is left unset.");
        return {};
    }
    auto material = std::make_shared<Engine::Material>(std::make_shared<Engine::Shader>(shader));
    // An empty name is not set, so the material keeps the name it was constructed with.
    if (const std::string name = node["name"].Value(); !name.empty()) material->SetName(name);
    return Platform::Value::From(material);
}

}  // namespace

using Save = ColorPaletteAsset::ColorPaletteSave;

// Names go through AddMaterial, so a repeated one is taken once: A, B, A gives two entries, both
// in the given colour.
Save::ColorPaletteSave(std::string saveName, Platform::Color color, const std::vector<std::string>& names)
    : name(std::move(saveName)) {
    for (const auto& n : names) AddMaterial(n, color);
}

bool Save::AddMaterial(const std::string& materialName, Platform::Color color) {
    // A second entry would never be found, since the search stops at the first match. The colour
    // already stored for the name stays unchanged.
    if (IndexOf(materialNames, materialName) >= 0) return false;
    materialNames.push_back(materialName);
    materialColors.push_back(color);
    return true;
}

bool Save::RemoveMaterial(const std::string& materialName) {
    int32_t i = IndexOf(materialNames, materialName);
    if (i < 0) return false;
    // The colour list can be shorter than the name list, so a colour is erased only where one
    // exists. Erasing the same index in both keeps the rest paired: removing B from A, B, C leaves
    // C at index 1 in each.
    if (static_cast<size_t>(i) < materialColors.size()) materialColors.erase(materialColors.begin() + i);
    materialNames.erase(materialNames.begin() + i);
    return true;
}

Save Save::Clone(const std::string& newName) const {
    Save copy(newName);
    copy.materialNames = materialNames;
    copy.materialColors = materialColors;
    return copy;
}

Platform::Color Save::ColorOf(const std::string& materialName) const {
    int32_t i = IndexOf(materialNames, materialName);
    // A name the save does not list is white without a log; only a listed name that has no colour
    // behind it is warned about.
    if (i < 0) return Platform::Color::white();
    if (static_cast<size_t>(i) >= materialColors.size()) {
        Engine::Debug::LogWarning("Color Palette: save `" + name + "` has no colour for `" + materialName +
                                  "`, using white.");
        return Platform::Color::white();
    }
    return materialColors[static_cast<size_t>(i)];
}

bool ColorPaletteAsset::AddMaterial(const std::string& name, std::shared_ptr<Engine::Material> mat) {
    if (IndexOf(materialNames, name) >= 0) return false;
    materialNames.push_back(name);
    materials.push_back(std::move(mat));
    // The saves take the new name in white. One that already lists it keeps its own colour,
    // because its AddMaterial refuses duplicates.
    for (auto& s : saves) s.AddMaterial(name);
    return true;
}

bool ColorPaletteAsset::RemoveMaterial(const std::string& name) {
    int32_t i = IndexOf(materialNames, name);
    if (i < 0) return false;
    if (static_cast<size_t>(i) < materials.size()) materials.erase(materials.begin() + i);
    // The saves are served before the asset's own name is erased: `name` may refer to an element
    // of materialNames, and erasing first would change or end the text they still have to look up.
    for (auto& s : saves) s.RemoveMaterial(name);
    materialNames.erase(materialNames.begin() + i);
    return true;
}

bool ColorPaletteAsset::ApplySave(const Save& save) {
    for (size_t i = 0; i < materialNames.size(); ++i) {
        const std::string& n = materialNames[i];
        // Looking the colour up by name lets a save list its materials in another order than the
        // asset does.
        Platform::Color color = save.ColorOf(n);
        Engine::Material* mat = i < materials.size() ? materials[i].get() : nullptr;
        if (!mat) {
            Engine::Debug::Log("Color Palette: Material `" + n + "` is null, can't apply color.");
            continue;
        }
        mat->SetColor("_Color", color);
    }
    return true;
}

bool ColorPaletteAsset::ApplySave(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= saves.size()) {
        Engine::Debug::LogWarning("Color Palette: there is no save " + std::to_string(index) + ".");
        return false;
    }
    return ApplySave(saves[static_cast<size_t>(index)]);
}

bool ColorPaletteAsset::ApplySave(const std::string& name) {
    // With two saves of the same name the first one is applied. An unknown name gives false
    // without a log.
    for (const auto& s : saves)
        if (s.name == name) return ApplySave(s);
    return false;
}

bool ColorPaletteAsset::ApplyCurrentSave() {
    if (auto* save = GetCurrentSave()) ApplySave(*save);
    return true;
}

void ColorPaletteAsset::CreateSave(const std::string& name, const std::vector<std::string>* names) {
    CreateSave(name, Platform::Color::white(), names);
}

void ColorPaletteAsset::CreateSave(const std::string& name, Platform::Color color,
                                   const std::vector<std::string>* names) {
    // Without a list the save covers the names the asset holds at this moment. It goes to the end
    // and does not become the selected save.
    saves.emplace_back(name, color, names ? *names : materialNames);
}

void ColorPaletteAsset::DuplicateCurrentSave(const std::string& name) {
    Save* current = GetCurrentSave();
    if (!current) return;
    // The copy is complete before push_back, which may move the saves in memory; `current` must
    // not be used after that.
    Save copy = current->Clone(name);
    saves.push_back(std::move(copy));
    // The copy becomes the selected save: with three saves before, it sits at index 3.
    selectedSave = static_cast<int32_t>(saves.size()) - 1;
}

void ColorPaletteAsset::DeleteCurrentSave() {
    if (selectedSave >= 0 && static_cast<size_t>(selectedSave) < saves.size())
        saves.erase(saves.begin() + selectedSave);
    // After the last save is deleted, index 0 does not exist until GetCurrentSave finds the list
    // empty and has OnValidate create a save.
    selectedSave = 0;
}

std::shared_ptr<Engine::Material> ColorPaletteAsset::GetMaterial(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= materials.size()) return nullptr;
    return materials[static_cast<size_t>(index)];
}

std::shared_ptr<Engine::Material> ColorPaletteAsset::GetMaterial(const std::string& name) const {
    return GetMaterial(IndexOf(materialNames, name));
}

// The result points into `saves`, so it holds only until a save is added or removed. An empty list
// is first filled through OnValidate.
Save* ColorPaletteAsset::GetCurrentSave() {
    if (saves.empty()) OnValidate();
    if (selectedSave < 0 || static_cast<size_t>(selectedSave) >= saves.size()) {
        Engine::Debug::LogWarning("Color Palette: the selected save " + std::to_string(selectedSave) +
                                  " does not exist, using save 0.");
        // OnValidate is virtual, and an override may leave the list empty, so null remains
        // possible here.
        return saves.empty() ? nullptr : &saves[0];
    }
    return &saves[static_cast<size_t>(selectedSave)];
}

void ColorPaletteAsset::OnValidate() {
    if (saves.empty()) CreateSave("White");
    if (selectedSave < 0 || static_cast<size_t>(selectedSave) >= saves.size()) ApplySave(0);
}

}  // namespace Pelnor::Tools::UI::ColorPalette

REFLECT_TYPE(Engine::Material, "Engine.Material", Engine::Object) {
    // An entry that MaterialFromText cannot use stays unset, and ApplySave later skips that slot
    // with a log.
    fromJSONText(&Pelnor::Tools::UI::ColorPalette::MaterialFromText);
}

REFLECT_STRUCT(Pelnor::Tools::UI::ColorPalette::ColorPaletteAsset::ColorPaletteSave,
               "Pelnor.Tools.UI.ColorPalette.ColorPaletteAsset+ColorPaletteSave") {
    field("name", &Self::name);
    field("materialNames", &Self::materialNames);
    field("materialColors", &Self::materialColors);
}

REFLECT_TYPE(Pelnor::Tools::UI::ColorPalette::ColorPaletteAsset,
             "Pelnor.Tools.UI.ColorPalette.ColorPaletteAsset", Engine::Asset) {
    field("selectedSave", &Self::selectedSave);
    field("materialNames", &Self::materialNames);
    field("materials", &Self::materials);
    field("saves", &Self::saves);
}
