#include "foundation/extensions/TemplateFile.h"

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "platform/core/Exceptions.h"

namespace Kernix::Tools::Class {

namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

void TemplateFile::SetOutputFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

std::filesystem::path TemplateFile::OutputFolder() {
    return Folder().empty() ? std::filesystem::path(Engine::Application::persistentDataPath()) : Folder();
}

std::string TemplateFile::replace(const std::string& inputFile, const std::string& outputFile,
                                  const Replacements& replacement, const TemplatePredicate& templatePredica) {
    std::filesystem::path relative(outputFile);
    bool escapes = relative.empty() || relative.is_absolute() || relative.has_root_name();
    for (const auto& part : relative)
        if (part == "..") escapes = true;
    if (escapes)
        throw Platform::ArgumentException("The output file must be a path inside the output folder",
                                          "outputFile");

    auto text = Engine::Resources::LoadText(inputFile);
    if (!text) throw Platform::IOException("The template resource '" + inputFile + "' was not found");
    std::string filled = TemplateString::replace(*text, replacement, templatePredica);

    std::filesystem::path target = OutputFolder() / relative;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out || !(out << filled))
        throw Platform::IOException("The file '" + outputFile + "' could not be written");
    return filled;
}

}  // namespace Kernix::Tools::Class
