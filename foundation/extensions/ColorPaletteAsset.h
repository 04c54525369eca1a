// A settings asset with a list of named materials and named colour palettes ("saves"), each
// giving a colour per material name. Applying a save sets the main colour of every listed
// material. Read at run time; nothing writes it on the device. Main thread only.
//
// Out-of-range states are handled without reading past a list: a selected save outside the saves
// (also after the last save was deleted) or parallel lists of different lengths are logged and
// the affected colour is white.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Material.h"
#include "platform/core/Math.h"

namespace Pelnor::Tools::UI::ColorPalette {

class ColorPaletteAsset : public Engine::Asset {
public:
    class ColorPaletteSave {
    public:
        std::string name;
        std::vector<std::string> materialNames;
        std::vector<Platform::Color> materialColors;

        ColorPaletteSave() = default;
        explicit ColorPaletteSave(std::string saveName) : name(std::move(saveName)) {}
        ColorPaletteSave(std::string saveName, Platform::Color color, const std::vector<std::string>& names);

        bool AddMaterial(const std::string& materialName) {
            return AddMaterial(materialName, Platform::Color::white());
        }
        bool AddMaterial(const std::string& materialName, Platform::Color color);
        bool RemoveMaterial(const std::string& materialName);
        ColorPaletteSave Clone(const std::string& newName) const;
        // The colour listed for a material name; white (logged) when a colour is missing for it.
        Platform::Color ColorOf(const std::string& materialName) const;
    };

    int32_t selectedSave = 0;
    std::vector<std::string> materialNames;
    std::vector<std::shared_ptr<Engine::Material>> materials;
    std::vector<ColorPaletteSave> saves;

    bool AddMaterial(const std::string& name, std::shared_ptr<Engine::Material> mat);
    bool RemoveMaterial(const std::string& name);

    bool ApplySave(const ColorPaletteSave& save);
    bool ApplySave(int32_t index);
    bool ApplySave(const std::string& name);
    bool ApplyCurrentSave();

    void CreateSave(const std::string& name, const std::vector<std::string>* names = nullptr);
    void CreateSave(const std::string& name, Platform::Color color,
                    const std::vector<std::string>* names = nullptr);
    void DuplicateCurrentSave(const std::string& name);
    void DeleteCurrentSave();

    std::vector<ColorPaletteSave>& GetSaves() { return saves; }
    std::vector<std::string>& GetMaterialNames() { return materialNames; }
    std::vector<std::shared_ptr<Engine::Material>>& GetMaterials() { return materials; }
    std::shared_ptr<Engine::Material> GetMaterial(int32_t index) const;
    std::shared_ptr<Engine::Material> GetMaterial(const std::string& name) const;
    // The selected save, or null (logged) when there is none to select.
    ColorPaletteSave* GetCurrentSave();

    virtual void OnValidate();
};

}  // namespace Pelnor::Tools::UI::ColorPalette
