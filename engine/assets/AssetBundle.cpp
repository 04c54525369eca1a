#include "engine/assets/AssetBundle.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/Texture2D.h"
#include "engine/log/Debug.h"
#include "engine/media/AudioClip.h"
#include "platform/core/MainThread.h"

namespace Engine {

namespace {

constexpr const char* kAssetExtensions[] = {".json", ".png", ".wav"};

// Bundle and asset names come from callers: only plain relative names are looked up.
bool PlainRelative(const std::string& path) {
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// An archive member's path as a plain relative one ("./a/b.json" -> "a/b.json"), or empty for a
// path that no look-up could name.
std::string MemberPath(const char* raw) {
    if (!raw || !*raw) return {};
    std::string path = std::filesystem::path(raw).lexically_normal().generic_string();
    if (!PlainRelative(path) || path == ".") return {};
    return path;
}

std::string ArchiveError(archive* a, const char* fallback) {
    const char* text = archive_error_string(a);
    return text && *text ? text : fallback;
}

}  // namespace

void AssetBundleRequest::OnCompleted(std::function<void(AssetBundleRequest&)> handler) {
    if (!handler) return;
    if (done) {
        handler(*this);
        return;
    }
    handlers.push_back(std::move(handler));
}

void AssetBundleRequest::Complete(Asset* loaded) {
    done = true;
    result = Ref<Asset>(loaded);
    auto list = std::move(handlers);
    handlers.clear();
    for (auto& h : list) h(*this);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& folder) {
    std::error_code ec;
    if (!PlainRelative(folder) || !std::filesystem::is_directory(Resources::Root() / folder, ec)) {
        Debug::LogError("AssetBundle: no bundle at '" + folder + "'");
        return nullptr;
    }
    std::string name = std::filesystem::path(folder).filename().string();
    return std::shared_ptr<AssetBundle>(new AssetBundle(folder, name));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const uint8_t> bytes, std::string name,
                                                         std::string& error) {
    error.clear();
    if (bytes.empty()) {
        error = "the archive is empty";
        return nullptr;
    }
    std::unique_ptr<archive, int (*)(archive*)> reader(archive_read_new(), archive_read_free);
    if (!reader) {
        error = "no memory to read the archive";
        return nullptr;
    }
    archive* a = reader.get();
    // A zip is read from its central directory, so one cut off anywhere is refused. Only filters
    // read in-process: none that would run an outside program.
    archive_read_support_format_zip_seekable(a);
    archive_read_support_format_tar(a);
    archive_read_support_filter_gzip(a);
    if (archive_read_open_memory(a, bytes.data(), bytes.size()) != ARCHIVE_OK) {
        error = ArchiveError(a, "not a zip or tar archive");
        return nullptr;
    }
    auto entries = std::make_shared<Entries>();
    int64_t unpacked = 0;
    std::vector<uint8_t> chunk(64 * 1024);
    for (;;) {
        archive_entry* entry = nullptr;
        const int header = archive_read_next_header(a, &entry);
        if (header == ARCHIVE_EOF) break;
        if (header < ARCHIVE_WARN) {
            error = ArchiveError(a, "a damaged member header");
            return nullptr;
        }
        const std::string path = MemberPath(archive_entry_pathname(entry));
        if (archive_entry_filetype(entry) != AE_IFREG || path.empty()) {
            // Folders and links hold no asset; a path outside the bundle could never be asked for.
            if (archive_read_data_skip(a) < ARCHIVE_WARN) {
                error = ArchiveError(a, "a damaged member");
                return nullptr;
            }
            continue;
        }
        if (entries->size() >= MaxEntries) {
            error = "more than " + std::to_string(MaxEntries) + " files";
            return nullptr;
        }
        std::vector<uint8_t> content;
        for (;;) {
            const la_ssize_t got = archive_read_data(a, chunk.data(), chunk.size());
            if (got == 0) break;
            if (got < 0) {  // a warning here is a failed checksum: the file is damaged
                error = path + ": " + ArchiveError(a, "damaged data");
                return nullptr;
            }
            unpacked += got;
            if (unpacked > MaxUnpackedBytes) {
                error = "unpacks to more than " + std::to_string(MaxUnpackedBytes) + " bytes";
                return nullptr;
            }
            content.insert(content.end(), chunk.begin(), chunk.begin() + got);
        }
        (*entries)[path] = std::move(content);
    }
    auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle("", std::move(name)));
    bundle->entries = std::move(entries);
    return bundle;
}

const std::vector<uint8_t>* AssetBundle::ArchiveFile(const std::string& assetName,
                                                     const char* extension) const {
    if (!entries) return nullptr;
    auto it = entries->find(assetName + extension);
    return it == entries->end() ? nullptr : &it->second;
}

std::optional<std::vector<uint8_t>> AssetBundle::FileBytes(const std::string& assetName,
                                                           const char* extension) const {
    if (unloaded || !PlainRelative(assetName)) return std::nullopt;
    if (entries) {
        const auto* bytes = ArchiveFile(assetName, extension);
        return bytes ? std::optional(*bytes) : std::nullopt;
    }
    std::ifstream in(Resources::Root() / folderPath / (assetName + extension), std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool AssetBundle::Contains(const std::string& assetName) const {
    if (unloaded || !PlainRelative(assetName)) return false;
    for (const char* extension : kAssetExtensions) {
        if (entries) {
            if (ArchiveFile(assetName, extension)) return true;
            continue;
        }
        std::error_code ec;
        if (std::filesystem::is_regular_file(Resources::Root() / folderPath / (assetName + extension), ec))
            return true;
    }
    return false;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (unloaded) return names;
    auto add = [&names](std::filesystem::path file) {
        const auto extension = file.extension().string();
        if (std::find(std::begin(kAssetExtensions), std::end(kAssetExtensions), extension) ==
            std::end(kAssetExtensions))
            return;
        file.replace_extension();
        names.push_back(file.generic_string());
    };
    if (entries) {
        for (const auto& [path, bytes] : *entries) add(path);
    } else {
        std::error_code ec;
        auto root = Resources::Root() / folderPath;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            add(std::filesystem::relative(it->path(), root, ec));
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

Asset* AssetBundle::LoadAsset(const std::string& assetName, const Platform::Reflection::Type& type) const {
    if (unloaded || !PlainRelative(assetName)) return nullptr;
    if (auto it = loadedAssets.find(assetName); it != loadedAssets.end() && it->second) {
        Asset* held = it->second.get();
        return type.IsAssignableFrom(Platform::Reflection::TypeOfObject(*held)) ? held : nullptr;
    }
    Asset* asset = nullptr;
    if (entries) {
        const auto* bytes = ArchiveFile(assetName, ".json");
        if (!bytes) return nullptr;
        asset = Resources::LoadFromText(bundleName + "/" + assetName,
                                        std::string(bytes->begin(), bytes->end()), type);
    } else {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(Resources::Root() / folderPath / (assetName + ".json"), ec))
            return nullptr;
        asset = Resources::Load(folderPath + "/" + assetName, type);
    }
    if (asset) loadedAssets[assetName] = asset;
    return asset;
}

std::shared_ptr<Texture2D> AssetBundle::LoadTexture(const std::string& assetName) const {
    auto bytes = FileBytes(assetName, ".png");
    if (!bytes) {
        Debug::LogError("AssetBundle " + bundleName + ": no image '" + assetName + "'");
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!texture->LoadImage(*bytes)) {
        Debug::LogError("AssetBundle " + bundleName + ": '" + assetName + ".png' is not a PNG image");
        return nullptr;
    }
    texture->SetName(std::filesystem::path(assetName).filename().string());
    loadedTextures.push_back(texture);
    return texture;
}

AudioClip* AssetBundle::LoadAudioClip(const std::string& assetName) const {
    auto bytes = FileBytes(assetName, ".wav");
    if (!bytes) {
        Debug::LogError("AssetBundle " + bundleName + ": no sound '" + assetName + "'");
        return nullptr;
    }
    try {
        AudioClip* clip = AudioClip::FromWav(*bytes, std::filesystem::path(assetName).filename().string());
        loadedClips.emplace_back(clip);
        return clip;
    } catch (const std::exception& e) {
        Debug::LogError("AssetBundle " + bundleName + ": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(
    const std::string& assetName, const Platform::Reflection::Type& type) const {
    auto request = std::make_shared<AssetBundleRequest>();
    std::weak_ptr<const AssetBundle> bundle = weak_from_this();
    Platform::MainThread::Post([request, bundle, assetName, &type] {
        auto held = bundle.lock();
        request->Complete(held ? held->LoadAsset(assetName, type) : nullptr);
    });
    return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    unloaded = true;
    entries.reset();
    auto assets = std::move(loadedAssets);
    auto clips = std::move(loadedClips);
    loadedAssets.clear();
    loadedClips.clear();
    loadedTextures.clear();
    if (!unloadAllLoadedObjects) return;
    for (auto& [name, asset] : assets)
        if (asset) Resources::UnloadAsset(asset.get());
    for (auto& clip : clips)
        if (clip) DestroyImmediate(clip.get());
    if (folderPath.empty()) return;
    // The folder's assets may have been loaded by path too: they are the bundle's all the same.
    const std::string prefix = folderPath + "/";
    for (Asset* a : Resources::LoadedAssets())
        if (a->resourcePath().rfind(prefix, 0) == 0) Resources::UnloadAsset(a);
}

}  // namespace Engine
