// A frame drawn by the desktop renderer into an SDL software renderer over a plain surface, so
// no display is needed; texts are drawn with the real font. Pixels are read from the bottom-left,
// as the engine counts.
//
//   SoftwareFrame frame(540, 960);
//   frame.Draw();
//   Engine::Color32 p = frame.At(10, 10);
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/assets/Png.h"
#include "engine/desktop/DesktopRenderer.h"
#include "engine/ui/Canvas.h"

class SoftwareFrame {
public:
    SoftwareFrame(int32_t width = 540, int32_t height = 960) : w(width), h(height) {
        fontOpen = TTF_Init() == 0;
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~SoftwareFrame() {
        painter.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (fontOpen) TTF_Quit();
    }
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    bool ready() const { return renderer != nullptr; }
    bool hasFont() {
        Painter();
        return painter && painter->hasFont();
    }
    int32_t width() const { return w; }
    int32_t height() const { return h; }

    // Lays the canvases out and draws the frame.
    void Draw() {
        Engine::UI::Canvas::ForceUpdateCanvases();
        Painter();
        painter->Draw(w, h);
        SDL_RenderPresent(renderer);
    }
    Engine::Color32 At(int32_t x, int32_t y) const {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + (h - 1 - y) * surface->pitch;
        const uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Every pixel, rows from the bottom up.
    std::vector<Engine::Color32> Pixels() const {
        std::vector<Engine::Color32> out;
        out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) out.push_back(At(x, y));
        return out;
    }
    // Writes the frame as a PNG, for a person to look at when a test fails.
    void Save(const std::filesystem::path& file) const {
        Engine::Png::Image image;
        image.width = w;
        image.height = h;
        image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const Engine::Color32 p = At(x, h - 1 - y);
                uint8_t* out =
                    &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                                4];
                out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
            }
        const auto bytes = Engine::Png::Encode(image);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    void Painter() {
        if (!painter && renderer) painter = std::make_unique<Engine::DesktopRenderer>(renderer);
    }

    int32_t w, h;
    bool fontOpen = false;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Engine::DesktopRenderer> painter;
};
