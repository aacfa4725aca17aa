#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace mf {

class GameObject;
class Image;
class Label;
class Scene;
class SpriteRegistry;

// Where the reference canvas sits in a window: scaled uniformly to fit and centred, with bars on
// the two sides that are left over. Canvas points have y upwards, pixels y downwards.
struct CanvasFit {
    Vec2 canvas{720, 1280};
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;

    // Fits a canvas into an area of width x height pixels.
    static CanvasFit Compute(Vec2 canvas, int width, int height);
    // A canvas point to a pixel position.
    SDL_FPoint ToPixel(Vec2 p) const { return {offsetX + p.x * scale, offsetY + (canvas.y - p.y) * scale}; }
    // A pixel position to a canvas point.
    Vec2 ToCanvas(float px, float py) const {
        return {(px - offsetX) / scale, canvas.y - (py - offsetY) / scale};
    }
    // The canvas area in pixels.
    SDL_Rect CanvasPixels() const;
};

// One run of a label's text in one colour, as the colour tags cut it.
struct TextRun {
    std::size_t begin = 0;  // byte range in the plain text
    std::size_t end = 0;
    SDL_Color color{255, 255, 255, 255};
};

// Strips the colour tags `<color=#RRGGBB>` / `<color=#RRGGBBAA>` ... `</color>` (nestable) out of
// `text` into `plain`, and lists the runs of plain text with their colours. Text outside tags takes
// `base`. A tag that does not parse stays in the text as it stands.
void ParseColorTags(std::string_view text, SDL_Color base, std::string& plain, std::vector<TextRun>& runs);

// Draws a scene's object tree into an SDL renderer: depth-first in sibling order (later siblings
// on top), images as sprite textures or flat colours, labels through SDL_ttf, canvas-group alpha
// down the subtree and clipping under masks and scroll views. Textures of sprites and texts are
// cached, so a steady frame uploads and renders no text again.
class Renderer {
  public:
    // Texts kept rendered at most, and their pixel budget; the least recently drawn go first.
    static constexpr std::size_t kTextCacheEntries = 256;
    static constexpr std::size_t kTextCachePixels = 8u << 20;

    // Draws through `renderer`; sprite pictures come from `sprites` when first drawn.
    Renderer(SDL_Renderer* renderer, SpriteRegistry& sprites);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the output, draws the scene into the fitted canvas; the caller presents.
    void Draw(Scene& scene);
    // Redraws only what changed on screen since the last call, into a canvas kept between frames,
    // then copies the canvas to the output; the caller presents. A change is a drawn picture or
    // text whose look, place, colour or turn changed, or that came or went: its old and new
    // places are redrawn, everything in them in drawing order. The first call, a new output size
    // and a change of drawing order redraw it all. False when nothing changed (nothing to show).
    bool DrawChanges(Scene& scene);
    // The next DrawChanges redraws everything (the window was uncovered, shown or resized).
    void Invalidate() { invalid_ = true; }
    // Pixels redrawn by the last DrawChanges, and the areas (output pixels) they lie in.
    long long redrawnPixels() const { return redrawnPixels_; }
    const std::vector<SDL_Rect>& redrawnAreas() const { return damage_; }
    // Whether the output keeps its pixels from one present to the next (SDL's software renderer
    // drawing into the window's own surface): DrawChanges then draws straight into it, and the
    // window may show just the redrawn areas.
    bool outputKeepsPixels() const { return outputKeepsPixels_; }
    // The canvas fit of the last Draw, in output pixels.
    const CanvasFit& fit() const { return fit_; }
    // Rendered texts currently cached.
    std::size_t cachedTexts() const { return textLru_.size(); }
    // Text renders since start (a steady frame adds none).
    std::uint64_t textRenders() const { return textRenders_; }
    // Whether a font was found; without one labels are not drawn.
    bool hasFont() const { return !fontPath_[0].empty(); }

  private:
    // Maps canvas points into the rotated frame of the objects above: p' = R p + t.
    struct Transform {
        float degrees = 0;
        float cos = 1;
        float sin = 0;
        Vec2 t{};
        Vec2 Apply(Vec2 p) const { return {cos * p.x - sin * p.y + t.x, sin * p.x + cos * p.y + t.y}; }
        Transform RotatedAbout(Vec2 pivot, float degrees) const;
    };
    struct TextKey {
        std::string text;
        int pixelSize;
        std::uint32_t rgb;
        int wrapWidth;
        bool bold;
        int align;
    };
    struct TextKeyView {
        std::string_view text;
        int pixelSize;
        std::uint32_t rgb;
        int wrapWidth;
        bool bold;
        int align;
    };
    struct TextKeyHash {
        using is_transparent = void;
        std::size_t operator()(const TextKeyView& k) const;
        std::size_t operator()(const TextKey& k) const {
            return (*this)(TextKeyView{k.text, k.pixelSize, k.rgb, k.wrapWidth, k.bold, k.align});
        }
    };
    struct TextKeyEqual {
        using is_transparent = void;
        static TextKeyView View(const TextKey& k) {
            return {k.text, k.pixelSize, k.rgb, k.wrapWidth, k.bold, k.align};
        }
        static TextKeyView View(const TextKeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            TextKeyView x = View(a), y = View(b);
            return x.text == y.text && x.pixelSize == y.pixelSize && x.rgb == y.rgb &&
                   x.wrapWidth == y.wrapWidth && x.bold == y.bold && x.align == y.align;
        }
    };
    struct TextEntry {
        TextKey key;
        SDL_Texture* texture = nullptr;  // null for a text with nothing to draw
        int width = 0;
        int height = 0;
    };
    struct FontSlot {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
        bool bold = false;
        std::uint64_t lastUse = 0;
    };
    struct Line {
        std::size_t begin;
        std::size_t end;
        int width;
    };

    // One picture or text drawn on screen, as DrawChanges compares frames: which object, a hash of
    // how it looks, and the pixels it may touch.
    struct Drawn {
        std::uint64_t key;
        std::uint64_t look;
        SDL_Rect bounds;
    };
    // One object that draws, in drawing order, with what drawing it needs (valid for one frame).
    struct Item {
        const GameObject* object;
        const Image* image;
        const Label* label;
        Rect rect;
        float alpha;
        Transform xf;
        SDL_Rect clip;
        SDL_Rect bounds;
    };

    // Lists what the tree draws (items_) and how each looks (drawn_), depth-first in sibling order.
    void Collect(GameObject& object, float alpha, const Transform& xf, const SDL_Rect& clip);
    // Draws the listed items that reach `area`, clipped to it.
    void DrawItems(const SDL_Rect& area);
    void AddDamage(const SDL_Rect& r);
    void MergeDamage();
    // Grows the areas to take in every text they cut.
    void WidenDamageOverTexts();
    // Where a label's text is drawn (its rendered texture, placed in the label's rectangle).
    const TextEntry* LabelText(const GameObject& object, const Label& label, Rect r, Rect& dst, bool& exact);
    void DrawImage(const GameObject& object, const Image& image, Rect r, float alpha, const Transform& xf);
    void DrawLabel(const GameObject& object, const Label& label, Rect r, float alpha, const Transform& xf);
    // Draws `src` of a texture onto the canvas rectangle `r` (y up) under the transform.
    void DrawQuad(SDL_Texture* texture, const SDL_Rect& src, Rect r, const Transform& xf, bool snap);
    void DrawRadial(SDL_Texture* texture, const SDL_Rect& src, int texW, int texH, Rect r, float amount,
                    SDL_Color tint, const Transform& xf);
    void SetClip(const SDL_Rect& clip);
    SDL_Rect PixelBounds(Rect r, const Transform& xf) const;

    SDL_Texture* SpriteTexture(int id, int& width, int& height);
    // The sprite's `src` part scaled once to w x h pixels, for outputs that keep their pixels: a
    // picture drawn 1:1 from it looks the same whether it is drawn whole or clipped to an area,
    // which a scaled blit clipped to an area does not guarantee.
    SDL_Texture* ScaledSprite(int id, const SDL_Rect& src, int w, int h);
    const TextEntry* Text(std::string_view text, int pixelSize, std::uint32_t rgb, int wrapWidth, bool bold,
                          int align);
    void BuildText(TextEntry& entry);
    void WrapParagraph(TTF_Font* font, std::size_t begin, std::size_t end, int wrapWidth);
    int MeasureRange(TTF_Font* font, std::size_t begin, std::size_t end);
    void EvictTexts();
    TTF_Font* Font(int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    SpriteRegistry& sprites_;
    CanvasFit fit_;
    SDL_Rect currentClip_{};
    bool clipSet_ = false;
    SDL_Texture* white_ = nullptr;

    struct SpriteTex {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool tried = false;
    };
    std::vector<SpriteTex> spriteTextures_;
    struct ScaledKey {
        int id, x, y, w, h, dw, dh;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledEntry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUse = 0;
    };
    std::unordered_map<ScaledKey, ScaledEntry, ScaledKeyHash> scaled_;
    std::uint64_t scaledClock_ = 0;
    std::vector<std::uint8_t> scaledPixels_;

    std::list<TextEntry> textLru_;  // most recently drawn first
    std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash, TextKeyEqual> textIndex_;
    std::size_t textPixels_ = 0;
    std::uint64_t textRenders_ = 0;

    std::string fontPath_[2];  // regular, bold
    std::vector<FontSlot> fonts_;
    std::uint64_t fontClock_ = 0;
    bool ttfReady_ = false;

    // The canvas DrawChanges keeps, and what it held at the last call.
    SDL_Texture* canvas_ = nullptr;
    bool outputKeepsPixels_ = false;
    bool drawnOnce_ = false;
    bool invalid_ = false;
    int canvasW_ = 0;
    int canvasH_ = 0;
    std::vector<Item> items_;
    std::vector<Drawn> drawn_;
    std::vector<Drawn> lastDrawn_;
    std::unordered_map<std::uint64_t, std::size_t> lastIndex_;
    std::vector<char> lastSeen_;
    std::vector<SDL_Rect> damage_;
    long long redrawnPixels_ = 0;

    // Scratch buffers reused by text layout.
    std::string plain_;
    std::vector<TextRun> runs_;
    std::vector<Line> lines_;
    std::string measure_;
};

// Path of a DejaVu Sans font file (bold or regular) from the usual places, or empty.
std::string FindFontFile(bool bold);

}  // namespace mf
