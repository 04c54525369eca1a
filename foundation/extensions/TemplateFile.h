// Fills a text resource's placeholders (TemplateString) and writes the result to a file.
// The output path is relative to the output folder (the application's data folder unless set):
// an absolute path or one with ".." is refused, so a template never writes outside that folder.
#pragma once
#include <filesystem>
#include <string>

#include "foundation/extensions/TemplateString.h"

namespace Kernix::Tools::Class {

class TemplateFile {
public:
    // Returns the filled text. Raises ArgumentException for an output path outside the folder and
    // IOException when the resource is missing or the file cannot be written.
    static std::string replace(const std::string& inputFile, const std::string& outputFile,
                               const Replacements& replacement,
                               const TemplatePredicate& templatePredica = {});
    static void SetOutputFolder(std::filesystem::path folder);
    static std::filesystem::path OutputFolder();
};

}  // namespace Kernix::Tools::Class
