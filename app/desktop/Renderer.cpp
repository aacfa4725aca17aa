/*
 * Draws a scene tree through SDL, either whole or just where it changed since the last call. A
 * frame starts by fitting the canvas to the output, then Collect walks the tree into a flat,
 * back-to-front list of items with pixel bounds and a hash of their look. DrawChanges compares
 * that list with the previous one, turns the differences into damage rectangles and replays the
 * items clipped to each; Draw replays them over the full output. Sprites, scaled sprite copies,
 * rendered labels and fonts sit in caches filled on first use, and their textures belong to the
 * SDL renderer, which must outlive this object.
 */
#include "app/desktop/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprites.h"
#include "engine/UI.h"
#include "engine/VisualHash.h"

namespace mf {
namespace {

constexpr float kPi = 3.14159265358979f;
// Fonts opened at once; text renders only on a cache miss, so a few sizes are enough.
constexpr std::size_t kMaxFonts = 8;
// Labels beyond this many pixels tall are drawn from a capped render, scaled up.
constexpr int kMaxFontPixels = 512;

// Clamps before scaling, so a tint above 1 or below 0 cannot wrap round in eight bits. Rounds to
// nearest: 0.5 gives 127.5 and so 128.
Uint8 To8(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Tests by opening for reading, so a file that exists but cannot be read counts as absent and
// FindFontFile moves on to the next folder.
bool FileExists(const std::string& path) {
    if (SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb")) {
        SDL_RWclose(f);
        return true;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "#RRGGBB>" or "#RRGGBBAA>" at the start of s; returns the length read including '>' or 0.
std::size_t ParseHexColor(std::string_view s, SDL_Color& out) {
    if (s.empty() || s[0] != '#') return 0;
    std::size_t digits = 0;
    while (digits + 1 < s.size() && HexDigit(s[digits + 1]) >= 0) ++digits;
    // Exactly six or eight digits followed directly by '>' are accepted. The bound is tested
    // before the '>' is read, so a text that ends in the middle of a tag yields 0.
    if ((digits != 6 && digits != 8) || digits + 1 >= s.size() || s[digits + 1] != '>') return 0;
    auto byte = [&](std::size_t i) {
        return static_cast<Uint8>(HexDigit(s[1 + i]) * 16 + HexDigit(s[2 + i]));
    };
    // Each pair of digits is one channel, and without a fourth pair the colour is opaque:
    // "#FF8000>" gives 255, 128, 0, 255 and a length of 8.
    out = {byte(0), byte(2), byte(4), digits == 8 ? byte(6) : Uint8{255}};
    return digits + 2;
}

// Returns the index of the next character by skipping continuation bytes (10xxxxxx). It moves at
// least one byte even on malformed text, which is what keeps the line breaking from looping
// forever; called at the end of the string it returns one past it, so callers compare with their
// own end.
std::size_t NextUtf8(const std::string& s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

// Takes the smaller of the two ratios so the whole canvas fits, and splits the space left over
// evenly. A 1080x1920 canvas in 540x1000 pixels gets the scale min(0.5, 0.52) = 0.5, offsetX 0 and
// offsetY (1000 - 960) / 2 = 20.
CanvasFit CanvasFit::Compute(Vec2 canvas, int width, int height) {
    CanvasFit f;
    f.canvas = canvas;
    // An empty canvas or output returns before the divisions, with only the canvas size filled in.
    if (canvas.x <= 0 || canvas.y <= 0 || width <= 0 || height <= 0) return f;
    f.scale = std::min(width / canvas.x, height / canvas.y);
    // Whole-pixel offsets keep the canvas edges crisp.
    f.offsetX = std::floor((width - canvas.x * f.scale) * 0.5f);
    f.offsetY = std::floor((height - canvas.y * f.scale) * 0.5f);
    return f;
}

// The canvas area in output pixels without the letterbox bars. Collect starts from it as the
// outermost clip.
SDL_Rect CanvasFit::CanvasPixels() const {
    return {static_cast<int>(offsetX), static_cast<int>(offsetY),
            static_cast<int>(std::lround(canvas.x * scale)), static_cast<int>(std::lround(canvas.y * scale))};
}

// Splits tagged text into plain characters and coloured runs, given as half-open byte ranges of
// the plain text. "a<color=#FF0000>bc</color>d" becomes "abcd" with the runs 0-1 base, 1-3 red and
// 3-4 base. The runs follow one another without gaps, and BuildText relies on that to draw each
// character once.
void ParseColorTags(std::string_view text, SDL_Color base, std::string& plain, std::vector<TextRun>& runs) {
    plain.clear();
    runs.clear();
    constexpr int kDepth = 16;
    SDL_Color stack[kDepth];
    int depth = 0;
    int overflow = 0;
    SDL_Color current = base;
    std::size_t runStart = 0;
    // Closes the run up to here in the colour used so far, so it has to be called before `current`
    // changes. An empty stretch, as between two adjacent tags, adds no run.
    auto flush = [&] {
        if (plain.size() > runStart) runs.push_back({runStart, plain.size(), current});
        runStart = plain.size();
    };
    constexpr std::string_view kOpen = "<color=";
    constexpr std::string_view kClose = "</color>";
    std::size_t i = 0;
    while (i < text.size()) {
        std::string_view rest = text.substr(i);
        if (rest.starts_with(kClose)) {
            flush();
            // Openings too deep for the stack were only counted, so their closings are taken off
            // that count first and the saved colours stay paired with the openings that saved
            // them.
            if (overflow > 0) {
                --overflow;
            } else if (depth > 0) {
                current = stack[--depth];
            }
            i += kClose.size();
            continue;
        }
        if (rest.starts_with(kOpen)) {
            SDL_Color c;
            // An opening tag whose colour does not parse is not consumed: its characters fall
            // through to the plain text and show up on the label.
            if (std::size_t n = ParseHexColor(rest.substr(kOpen.size()), c)) {
                flush();
                if (depth < kDepth) {
                    stack[depth++] = current;
                } else {
                    ++overflow;
                }
                current = c;
                i += kOpen.size() + n;
                continue;
            }
        }
        plain.push_back(text[i]);
        ++i;
    }
    flush();
}

// Returns the first readable match, with MF_FONT_DIR ahead of the project's own fonts and then the
// system folders. The array has room for exactly that optional entry and the five fixed ones, so
// another folder needs a larger array. An empty result means the face was not found.
std::string FindFontFile(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::string dirs[6];
    int n = 0;
    if (const char* env = std::getenv("MF_FONT_DIR")) dirs[n++] = env;
    dirs[n++] = MF_SOURCE_DIR "/content/fonts";
    dirs[n++] = "/usr/share/fonts/truetype/dejavu";
    dirs[n++] = "/usr/share/fonts/dejavu";
    dirs[n++] = "/usr/share/fonts/TTF";
    dirs[n++] = "/usr/local/share/fonts";
    for (int i = 0; i < n; ++i) {
        std::string path = dirs[i] + "/" + file;
        if (FileExists(path)) return path;
    }
    return {};
}

// Builds the transform of a child turned about a pivot given in canvas units. A turn about a pivot
// is a turn about the origin plus the shift d = pivot - R * pivot; that shift is then carried
// through the parent's rotation and translation. Angles simply add up, so sine and cosine are
// taken afresh from the total rather than multiplied down the tree.
Renderer::Transform Renderer::Transform::RotatedAbout(Vec2 pivot, float addDegrees) const {
    float rad = addDegrees * kPi / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    // The child's own rotation about its pivot, then the frame of the objects above it.
    Vec2 d{pivot.x - (c * pivot.x - s * pivot.y), pivot.y - (s * pivot.x + c * pivot.y)};
    Transform out;
    out.degrees = degrees + addDegrees;
    float total = out.degrees * kPi / 180.0f;
    out.cos = std::cos(total);
    out.sin = std::sin(total);
    out.t = {cos * d.x - sin * d.y + t.x, sin * d.x + cos * d.y + t.y};
    return out;
}

// Hashes the view form of the key, so a cache lookup can be made from a label's text without
// building a string first.
std::size_t Renderer::TextKeyHash::operator()(const TextKeyView& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(k.pixelSize));
    mix(k.rgb);
    mix(static_cast<std::size_t>(k.wrapWidth));
    mix(static_cast<std::size_t>(k.bold) * 2 + static_cast<std::size_t>(k.align) * 4);
    return h;
}

Renderer::Renderer(SDL_Renderer* renderer, SpriteRegistry& sprites) : renderer_(renderer), sprites_(sprites) {
    SDL_RendererInfo info{};
    // Decides how DrawChanges keeps the previous picture: the software renderer's output holds its
    // pixels between frames, while other renderers need the separate canvas_ texture.
    outputKeepsPixels_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
    // A single white pixel that DrawImage tints and stretches for flat rectangles that are
    // rotated, since SDL's rectangle fill cannot turn.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        const Uint32 pixel = 0xffffffffu;
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    if (TTF_Init() != 0) {
        Log::Write("renderer: SDL_ttf did not start (", TTF_GetError(), "); labels are not drawn");
    } else {
        ttfReady_ = true;
        fontPath_[0] = FindFontFile(false);
        fontPath_[1] = FindFontFile(true);
        // A missing regular face is replaced by the bold one, so labels are given up only when
        // neither is found. The reverse case, a missing bold face, is handled in Font.
        if (fontPath_[0].empty()) fontPath_[0] = fontPath_[1];
        if (fontPath_[0].empty())
            Log::Line(
                "renderer: DejaVuSans.ttf not found (install fonts-dejavu-core or set MF_FONT_DIR); "
                "labels are not drawn");
    }
    // Font evicts before it adds, so the list never grows past this reservation.
    fonts_.reserve(kMaxFonts);
    textIndex_.reserve(kTextCacheEntries * 2);
    lines_.reserve(32);
    runs_.reserve(16);
}

// Textures have to go while the SDL renderer still exists, which is why RunDesktop's Session
// resets its view before destroying the renderer. Fonts are closed before TTF_Quit, which is
// called only if TTF_Init succeeded.
Renderer::~Renderer() {
    for (auto& e : textLru_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& s : spriteTextures_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    if (white_) SDL_DestroyTexture(white_);
    if (canvas_) SDL_DestroyTexture(canvas_);
    for (auto& [key, entry] : scaled_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& f : fonts_) TTF_CloseFont(f.font);
    if (ttfReady_) TTF_Quit();
}

// Draws the whole scene into the current render target, starting from black. It leaves the record
// that DrawChanges compares against untouched, and does not present.
void Renderer::Draw(Scene& scene) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    fit_ = CanvasFit::Compute(scene.canvasSize, w, h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The clip was just changed without SetClip, so its remembered rectangle no longer holds.
    // Every direct call to SDL_RenderSetClipRect here is paired with this reset; without it
    // SetClip could skip a change that is needed.
    clipSet_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Nothing draws into the letterbox bars.
    items_.clear();
    drawn_.clear();
    Collect(scene.Root(), 1.0f, Transform{}, fit_.CanvasPixels());
    DrawItems(SDL_Rect{0, 0, w, h});
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
}

// Replays the collected items that reach into the area, in tree order, each clipped to both its
// own clip and the area. Within one object the picture goes first and the text on top. The items
// hold plain pointers into the scene, so they are good only for the call that collected them.
void Renderer::DrawItems(const SDL_Rect& area) {
    for (const Item& item : items_) {
        SDL_Rect clip;
        if (!SDL_HasIntersection(&item.bounds, &area) || !SDL_IntersectRect(&item.clip, &area, &clip))
            continue;
        SetClip(clip);
        if (item.image) DrawImage(*item.object, *item.image, item.rect, item.alpha, item.xf);
        if (item.label) DrawLabel(*item.object, *item.label, item.rect, item.alpha, item.xf);
    }
}

// Redraws what differs from the previous call and returns whether anything was drawn; RunDesktop
// presents only on true. The steps depend on their order: collect, compare with the last list,
// store the new list, merge and widen the damage, then clear and redraw each area.
bool Renderer::DrawChanges(Scene& scene) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    fit_ = CanvasFit::Compute(scene.canvasSize, w, h);
    bool full = invalid_;
    invalid_ = false;
    if (outputKeepsPixels_) {
        full = !drawnOnce_ || w != canvasW_ || h != canvasH_;
        canvasW_ = w;
        canvasH_ = h;
        drawnOnce_ = true;
    } else if (!canvas_ || w != canvasW_ || h != canvasH_) {
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = SDL_RenderTargetSupported(renderer_)
                      ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                      : nullptr;
        canvasW_ = w;
        canvasH_ = h;
        full = true;
        if (!canvas_) {
            // Without a canvas to keep, every frame is drawn whole.
            Draw(scene);
            redrawnPixels_ = static_cast<long long>(w) * h;
            return true;
        }
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    }

    items_.clear();
    drawn_.clear();
    Collect(scene.Root(), 1.0f, Transform{}, fit_.CanvasPixels());
    damage_.clear();
    if (!full) {
        lastIndex_.clear();
        // Maps each object's key to its place in the previous frame, so the comparison takes one
        // lookup per object instead of a search through the old list.
        for (std::size_t i = 0; i < lastDrawn_.size(); ++i) lastIndex_.emplace(lastDrawn_[i].key, i);
        lastSeen_.assign(lastDrawn_.size(), 0);
        std::size_t lastPosition = 0;
        bool any = false;
        for (const Drawn& d : drawn_) {
            auto it = lastIndex_.find(d.key);
            // Not drawn last time: just the place it appears at needs drawing.
            if (it == lastIndex_.end()) {
                AddDamage(d.bounds);
                continue;
            }
            const Drawn& before = lastDrawn_[it->second];
            lastSeen_[it->second] = 1;
            // The look also covers position, transform and clip, so a move shows here as well.
            // Both the old and the new bounds are damaged: the first uncovers what was behind, the
            // second shows the object in its new place.
            if (before.look != d.look || !SDL_RectEquals(&before.bounds, &d.bounds)) {
                AddDamage(before.bounds);
                AddDamage(d.bounds);
            }
            // Two things that swapped places in the drawing order may cover each other the
            // other way now: that is rare (a drag lifts a piece), and then all is drawn.
            if (any && it->second < lastPosition) full = true;
            // Positions in the old list must rise along the new one. With A, B, C before and A, C,
            // B now, C sits at 2 and B at 1, and that drop triggers the full redraw. Objects added
            // or removed do not disturb the order of the rest.
            lastPosition = it->second;
            any = true;
        }
        // Whatever was drawn last time and not met now has gone or become invisible, so its old
        // place is redrawn without it.
        for (std::size_t i = 0; i < lastDrawn_.size(); ++i)
            if (!lastSeen_[i]) AddDamage(lastDrawn_[i].bounds);
    }
    // The new list becomes the one to compare with next time, also when nothing has changed.
    // Swapping keeps both buffers' memory, and the old contents are cleared before the next
    // collection.
    lastDrawn_.swap(drawn_);
    if (full) {
        damage_.clear();
        damage_.push_back({0, 0, w, h});
    }
    MergeDamage();
    // Runs after the merge and needs items_ from this same frame. A full redraw has no cut edges
    // inside the output, so it has nothing to widen.
    if (!full) WidenDamageOverTexts();
    redrawnPixels_ = 0;
    if (damage_.empty()) return false;

    if (canvas_) SDL_SetRenderTarget(renderer_, canvas_);
    SDL_Rect canvasPixels = fit_.CanvasPixels();
    for (const SDL_Rect& area : damage_) {
        // Widened before multiplying, so the count is not limited to the range of int.
        redrawnPixels_ += static_cast<long long>(area.w) * area.h;
        SDL_RenderSetClipRect(renderer_, &area);
        clipSet_ = false;
        // The area is first overwritten with black, blending off. Translucent pictures would
        // otherwise be blended over their own earlier pixels and grow denser with each redraw.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_Rect inside;
        // Damage in the letterbox bars is cleared to black and nothing more; items are drawn just
        // where the area meets the canvas.
        if (SDL_IntersectRect(&area, &canvasPixels, &inside)) DrawItems(inside);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
    if (canvas_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        // The kept canvas is copied whole even for a small change, because a renderer's back
        // buffer is not defined after a present.
        SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
    return true;
}

// Walks the tree depth first, parents before children and siblings in order, so the list runs from
// back to front. Opacity, rotation and clip are handed down by value, which means that a change
// made for one object reaches its descendants but not its siblings.
void Renderer::Collect(GameObject& object, float alpha, const Transform& parentXf, const SDL_Rect& clip) {
    if (!object.activeSelf()) return;
    const Image* image = nullptr;
    const Label* label = nullptr;
    bool clips = false;
    // The components are read to the end before anything is measured, so a CanvasGroup dims the
    // object's picture and text even when it is listed after them. The first enabled Image and the
    // first enabled Label are the ones drawn.
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        } else if (const auto* i = dynamic_cast<const Image*>(c.get())) {
            if (!image) image = i;
        } else if (const auto* l = dynamic_cast<const Label*>(c.get())) {
            if (!label) label = l;
        }
        if (c->ClipsChildren()) clips = true;
    }
    // 0.002 * 255 is about half a step of eight-bit alpha, so nothing would show. The whole
    // subtree is skipped, since group factors are clamped to 1 and opacity can only fall on the
    // way down.
    if (alpha <= 0.002f) return;
    Rect r = object.WorldRect();
    Transform xf = parentXf;
    if (object.rect.rotation != 0) {
        Vec2 pivot{r.x + r.w * object.rect.pivot.x, r.y + r.h * object.rect.pivot.y};
        // The pivot is a fraction of the rectangle: 0.5, 0.5 turns the object about its centre.
        // Unrotated objects keep the parent's transform unchanged, including its exact zero angle
        // that DrawQuad and DrawImage test for.
        xf = parentXf.RotatedAbout(pivot, object.rect.rotation);
    }
    VisualHash look;
    bool draws = false;
    // What the object covers: its picture fills its rectangle, its text only the text's own box
    // (which may also run past the rectangle).
    Rect reach{};
    if (image && image->AddVisualState(look, alpha)) {
        draws = true;
        reach = r;
    }
    if (label && label->AddVisualState(look, alpha)) {
        Rect dst;
        bool exact = false;
        // Called here for the text's box alone, but it renders the label if the cache lacks it, so
        // new texts are built while collecting. A label that yields no texture does not count as
        // drawn.
        if (LabelText(object, *label, r, dst, exact)) {
            if (draws) {
                float x0 = std::min(reach.x, dst.x), y0 = std::min(reach.y, dst.y);
                float x1 = std::max(reach.x + reach.w, dst.x + dst.w);
                float y1 = std::max(reach.y + reach.h, dst.y + dst.h);
                reach = {x0, y0, x1 - x0, y1 - y0};
            } else {
                reach = dst;
            }
            draws = true;
        }
    }
    if (draws) {
        // Placement and clip go into the hash too, so moving, turning or clipping an object
        // differently counts as a change even when its content is the same.
        look.Add(r.x), look.Add(r.y), look.Add(r.w), look.Add(r.h);
        look.Add(xf.degrees), look.Add(xf.t.x), look.Add(xf.t.y);
        look.Add(clip.x), look.Add(clip.y), look.Add(clip.w), look.Add(clip.h);
        SDL_Rect bounds = PixelBounds(reach, xf);
        // Filtering and rounding may touch a pixel past the exact edge.
        bounds = {bounds.x - 2, bounds.y - 2, bounds.w + 4, bounds.h + 4};
        SDL_Rect seen;
        if (SDL_IntersectRect(&bounds, &clip, &seen)) {
            // The key packs the slot into the upper 32 bits and the generation into the lower:
            // slot 3 with generation 2 gives 0x300000002. Both lists get an entry together, one to
            // compare and one to draw; an object wholly outside its clip gets neither.
            drawn_.push_back({(static_cast<std::uint64_t>(object.Slot()) << 32) | object.Generation(),
                              look.value(), seen});
            items_.push_back({&object, image, label, r, alpha, xf, clip, seen});
        }
    }
    int count = object.childCount();
    if (count == 0) return;
    SDL_Rect childClip = clip;
    if (clips) {
        SDL_Rect bounds = PixelBounds(r, xf);
        // The children's clip is an upright rectangle, so a rotated clipping object clips to the
        // box around its corners. If nothing of it is left, the children are not visited at all.
        if (!SDL_IntersectRect(&clip, &bounds, &childClip)) return;
    }
    for (int i = 0; i < count; ++i) Collect(*object.child(i), alpha, xf, childClip);
}

// Empty rectangles are dropped here, so an empty damage list reliably means that there is nothing
// to draw.
void Renderer::AddDamage(const SDL_Rect& r) {
    if (r.w > 0 && r.h > 0) damage_.push_back(r);
}

void Renderer::MergeDamage() {
    // Overlapping or touching areas become one, so no pixel is drawn twice in a frame.
    bool merged = true;
    // Starts over after each merge, because a grown area may now touch one that was already
    // compared. Every merge removes one rectangle, so the loop ends.
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < damage_.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < damage_.size(); ++j) {
                SDL_Rect a = damage_[i], b = damage_[j];
                // Grown by one pixel on each side so that areas which merely share an edge also
                // count as meeting: one covering x 0-9 and one starting at x 10 are joined.
                SDL_Rect grown{a.x - 1, a.y - 1, a.w + 2, a.h + 2};
                if (!SDL_HasIntersection(&grown, &b)) continue;
                SDL_UnionRect(&a, &b, &damage_[i]);
                damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
    // Each area walks the whole tree once; past a few dozen, one area around them all is cheaper.
    constexpr std::size_t kMaxAreas = 24;
    if (damage_.size() > kMaxAreas) {
        SDL_Rect all = damage_[0];
        for (const SDL_Rect& r : damage_) SDL_UnionRect(&all, &r, &all);
        damage_.assign(1, all);
    }
}

void Renderer::WidenDamageOverTexts() {
    // A text drawn scaled to its size does not give the same pixels when a clip cuts through it
    // (the scaler starts from the clip's edge), so an area that cuts a text takes the whole text.
    // Each round can only grow the areas; a few rounds settle any chain of texts.
    for (int round = 0; round < 4; ++round) {
        bool grew = false;
        for (const Item& item : items_) {
            if (!item.label) continue;
            for (const SDL_Rect& area : damage_) {
                SDL_Rect cut;
                if (!SDL_IntersectRect(&item.bounds, &area, &cut) || SDL_RectEquals(&cut, &item.bounds))
                    continue;
                // The loop over the areas has to stop right after this, since adding to damage_
                // may move the rectangles it is walking.
                AddDamage(item.bounds);
                grew = true;
                break;
            }
        }
        if (!grew) return;
        MergeDamage();
    }
}

// Skips the SDL call when the clip is already in force, as neighbouring items often share one.
void Renderer::SetClip(const SDL_Rect& clip) {
    if (clipSet_ && SDL_RectEquals(&clip, &currentClip_)) return;
    SDL_RenderSetClipRect(renderer_, &clip);
    currentClip_ = clip;
    clipSet_ = true;
}

// The upright pixel box around the four transformed corners. All four are needed, since after a
// rotation any of them may be the outermost, and minimum and maximum also absorb the flip between
// the canvas's y axis and the screen's. Edges are rounded to the nearest pixel, and Collect adds a
// margin on top.
SDL_Rect Renderer::PixelBounds(Rect r, const Transform& xf) const {
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 c : corners) {
        SDL_FPoint p = fit_.ToPixel(xf.Apply(c));
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    int ix = static_cast<int>(std::floor(x0 + 0.5f)), iy = static_cast<int>(std::floor(y0 + 0.5f));
    return {ix, iy, static_cast<int>(std::floor(x1 + 0.5f)) - ix,
            static_cast<int>(std::floor(y1 + 0.5f)) - iy};
}

// Places the quad by its transformed centre, because SDL turns a copy about the centre of its
// destination when no other point is given. Snapping to whole pixels applies only to unrotated
// quads and is asked for by labels drawn at their rendered size, which would blur at a fractional
// position.
void Renderer::DrawQuad(SDL_Texture* texture, const SDL_Rect& src, Rect r, const Transform& xf, bool snap) {
    if (r.w <= 0 || r.h <= 0 || src.w <= 0 || src.h <= 0) return;
    SDL_FPoint c = fit_.ToPixel(xf.Apply(r.Center()));
    float w = r.w * fit_.scale, h = r.h * fit_.scale;
    SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    if (xf.degrees == 0) {
        if (snap) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    } else {
        // Canvas angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, -xf.degrees, nullptr, SDL_FLIP_NONE);
    }
}

// Works in steps: tint, aspect fit, then the fill, which trims the canvas rectangle and the
// texture source alike. What remains is drawn as an exact scaled copy, as a textured quad or,
// without a texture, as a flat tinted rectangle.
void Renderer::DrawImage(const GameObject&, const Image& image, Rect r, float alpha, const Transform& xf) {
    float a = image.color.a * alpha;
    if (a <= 0.002f) return;
    SDL_Color tint{To8(image.color.r), To8(image.color.g), To8(image.color.b), To8(a)};
    int tw = 0, th = 0;
    SDL_Texture* texture = image.sprite ? SpriteTexture(image.sprite, tw, th) : nullptr;
    if (texture && image.preserveAspect && r.w > 0 && r.h > 0) {
        // The smaller ratio fits the picture inside and the rest is split evenly: a 50x50 sprite
        // in a 200x100 rectangle gets the scale 2 and is drawn 100x100, 50 units in from the left.
        float fitScale = std::min(r.w / static_cast<float>(tw), r.h / static_cast<float>(th));
        float w = tw * fitScale, h = th * fitScale;
        r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    }
    SDL_Rect src{0, 0, texture ? tw : 1, texture ? th : 1};
    float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fillMethod) {
        case Image::FillMethod::None:
            break;
        case Image::FillMethod::Horizontal:
            if (amount <= 0) return;
            // The left edge stays put. At 0.25 a 200 unit wide rectangle becomes 50 wide and a 100
            // pixel texture gives its first 25 columns, so the picture is cut and not squeezed. At
            // least one column is kept, as an empty source would draw nothing.
            r.w *= amount;
            if (texture) src.w = std::max(1, static_cast<int>(std::lround(tw * amount)));
            break;
        case Image::FillMethod::Vertical:
            // Fills from the bottom up: the canvas rectangle keeps its bottom edge, the texture
            // (stored top row first) keeps its bottom rows.
            if (amount <= 0) return;
            r.h *= amount;
            if (texture) {
                src.h = std::max(1, static_cast<int>(std::lround(th * amount)));
                src.y = th - src.h;
            }
            break;
        case Image::FillMethod::Radial:
            if (amount <= 0) return;
            // A complete circle is just the whole rectangle, so it goes on to the ordinary paths
            // below.
            if (amount < 1) {
                DrawRadial(texture, src, texture ? tw : 1, texture ? th : 1, r, amount, tint, xf);
                return;
            }
            break;
    }
    if (texture && outputKeepsPixels_ && xf.degrees == 0) {
        // Drawn 1:1 from a copy scaled to the whole picture's pixel size, so a redraw clipped to
        // an area matches the pixels around it exactly.
        SDL_FPoint c = fit_.ToPixel(r.Center());
        float fw = r.w * fit_.scale, fh = r.h * fit_.scale;
        SDL_Rect dst{static_cast<int>(std::lround(c.x - fw * 0.5f)),
                     static_cast<int>(std::lround(c.y - fh * 0.5f)), static_cast<int>(std::lround(fw)),
                     static_cast<int>(std::lround(fh))};
        if (dst.w <= 0 || dst.h <= 0) return;
        // A destination of the source's own size needs no scaled copy. Otherwise ScaledSprite may
        // return null, and drawing goes on to the general path below.
        SDL_Texture* exact =
            dst.w == src.w && dst.h == src.h ? texture : ScaledSprite(image.sprite, src, dst.w, dst.h);
        if (exact) {
            SDL_SetTextureColorMod(exact, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(exact, tint.a);
            SDL_Rect whole{0, 0, dst.w, dst.h};
            // The original texture still needs the source part left by the fill, while a scaled
            // copy was made from that part alone and is used whole.
            SDL_RenderCopy(renderer_, exact, exact == texture ? &src : &whole, &dst);
            return;
        }
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        DrawQuad(texture, src, r, xf, false);
        return;
    }
    if (xf.degrees == 0) {
        // The canvas's y axis points up, so the rectangle's top left corner on screen is at r.y +
        // r.h.
        SDL_FPoint p = fit_.ToPixel({r.x, r.y + r.h});
        SDL_FRect dst{p.x, p.y, r.w * fit_.scale, r.h * fit_.scale};
        SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(renderer_, &dst);
    } else if (white_) {
        SDL_SetTextureColorMod(white_, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(white_, tint.a);
        DrawQuad(white_, SDL_Rect{0, 0, 1, 1}, r, xf, false);
    }
}

void Renderer::DrawRadial(SDL_Texture* texture, const SDL_Rect& src, int texW, int texH, Rect r, float amount,
                          SDL_Color tint, const Transform& xf) {
    // A pie of the rectangle swept clockwise from twelve o'clock: a triangle fan from the centre
    // through the rectangle's edge at the start, the corners passed, and the edge at the end.
    if (r.w <= 0 || r.h <= 0) return;
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    Vec2 centre = r.Center();
    float end = amount * 2.0f * kPi;
    // Finds where a ray from the centre leaves the rectangle. Angle 0 points up and grows
    // clockwise, hence sine for x and cosine for y. The nearer of the side and the top or bottom
    // wins; a ray parallel to one of them gets a huge distance instead of a division by zero.
    auto edge = [&](float angle) {
        Vec2 d{std::sin(angle), std::cos(angle)};
        float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
        float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
        float t = std::min(tx, ty);
        return Vec2{centre.x + d.x * t, centre.y + d.y * t};
    };
    // The angle from twelve o'clock to the top right corner, 45 degrees for a square. The other
    // three follow by symmetry, in clockwise order like the points below.
    float corner = std::atan2(hw, hh);
    const float cornerAngles[4] = {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner};
    const Vec2 cornerPoints[4] = {{centre.x + hw, centre.y + hh},
                                  {centre.x + hw, centre.y - hh},
                                  {centre.x - hw, centre.y - hh},
                                  {centre.x - hw, centre.y + hh}};
    // At most the centre, the start, four corners and the end. Half of a square (0.5) passes the
    // corners at 45 and 135 degrees, which makes five points and three triangles.
    Vec2 points[7];
    int n = 0;
    points[n++] = centre;
    points[n++] = edge(0);
    for (int i = 0; i < 4; ++i)
        if (cornerAngles[i] < end) points[n++] = cornerPoints[i];
    points[n++] = edge(end);

    SDL_Vertex vertices[7];
    for (int i = 0; i < n; ++i) {
        Vec2 p = points[i];
        float u = (p.x - r.x) / r.w;
        float v = (r.y + r.h - p.y) / r.h;  // texture rows run downwards
        vertices[i].position = fit_.ToPixel(xf.Apply(p));
        vertices[i].color = tint;
        // SDL expects texture coordinates as fractions of the whole texture, so the position
        // within src is divided by the full texture size and not by the size of src.
        vertices[i].tex_coord = {(src.x + u * src.w) / static_cast<float>(texW),
                                 (src.y + v * src.h) / static_cast<float>(texH)};
    }
    // A fan of seven points has five triangles, so fifteen indices are the most it can need.
    int indices[15];
    int ni = 0;
    for (int i = 1; i + 1 < n; ++i) {
        indices[ni++] = 0;
        indices[ni++] = i;
        indices[ni++] = i + 1;
    }
    if (texture) {
        // The vertex colours carry the tint.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, vertices, n, indices, ni);
}

// Gets the label's texture from the cache or renders it, and works out where it goes: aligned
// sideways, centred vertically, in canvas units before rotation. Returns null if there is nothing
// to draw. The entry belongs to the cache and a later text may evict it, so use it at once and do
// not store it.
const Renderer::TextEntry* Renderer::LabelText(const GameObject& object, const Label& label, Rect r,
                                               Rect& dst, bool& exact) {
    if (!ttfReady_ || fontPath_[0].empty() || label.text.empty()) return nullptr;
    Vec2 ws = object.WorldScale();
    ws = {std::fabs(ws.x), std::fabs(ws.y)};
    // The wrap width below is divided by the scale, so an object shrunk to nothing stops here.
    if (ws.x < 1e-4f || ws.y < 1e-4f) return nullptr;
    // Text renders at the label's own size; a scaled object (a punch, a pop-in) stretches the
    // rendered texture, so tweens do not render text again every frame.
    float wanted = label.fontSize * fit_.scale;
    int pixelSize = std::min(kMaxFontPixels, static_cast<int>(std::lround(wanted)));
    if (pixelSize < 2) return nullptr;
    // Makes up for the cap and for rounding to a whole font size: 1024 wanted pixels are rendered
    // at 512 and drawn at 2, and 20.4 are rendered at 20 and drawn at 1.02.
    float upscale = wanted / static_cast<float>(pixelSize);
    // Dividing by the object's scale makes the wrap width independent of it, so lines do not break
    // differently during a tween. A rectangle 150 wide at scale 1.5 with a fit of 2 wraps at 200
    // pixels. The 0 set below means no wrapping.
    int wrapWidth = static_cast<int>(std::floor(r.w / ws.x * fit_.scale / upscale));
    if (wrapWidth < 1) wrapWidth = 0;
    // Opacity is left out of the key and applied when drawing, so a fading label keeps using the
    // same texture.
    std::uint32_t rgb = (static_cast<std::uint32_t>(To8(label.color.r)) << 16) |
                        (static_cast<std::uint32_t>(To8(label.color.g)) << 8) | To8(label.color.b);
    const TextEntry* e =
        Text(label.text, pixelSize, rgb, wrapWidth, label.bold, static_cast<int>(label.align));
    if (!e || !e->texture) return nullptr;
    float bw = e->width * upscale / fit_.scale * ws.x;
    float bh = e->height * upscale / fit_.scale * ws.y;
    dst = {r.x, r.y + (r.h - bh) * 0.5f, bw, bh};
    switch (label.align) {
        case Label::Align::Left:
            break;
        case Label::Align::Center:
            dst.x = r.x + (r.w - bw) * 0.5f;
            break;
        case Label::Align::Right:
            dst.x = r.x + r.w - bw;
            break;
    }
    // Only when one texture pixel falls on one screen pixel may the quad be snapped; snapping a
    // text that is being scaled would make it move in jerks.
    exact = ws.x == 1 && ws.y == 1 && upscale == 1;
    return e;
}

void Renderer::DrawLabel(const GameObject& object, const Label& label, Rect r, float alpha,
                         const Transform& xf) {
    float a = label.color.a * alpha;
    if (a <= 0.002f) return;
    Rect dst;
    bool exact = false;
    // Collect has already asked for this text, so it is normally found in the cache; if other
    // texts pushed it out in the meantime, it is rendered again here.
    const TextEntry* e = LabelText(object, label, r, dst, exact);
    if (!e) return;
    // The colours are already in the texture, tagged runs included, so it is drawn untinted and
    // only the opacity varies.
    SDL_SetTextureColorMod(e->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(e->texture, To8(a));
    DrawQuad(e->texture, SDL_Rect{0, 0, e->width, e->height}, dst, xf, exact);
}

// Creates a sprite's texture on first use, in a table indexed by id. Null means that there is
// none, and DrawImage then paints a flat rectangle; width and height have a meaning only with a
// texture.
SDL_Texture* Renderer::SpriteTexture(int id, int& width, int& height) {
    if (id <= 0) return nullptr;
    auto index = static_cast<std::size_t>(id);
    if (index >= spriteTextures_.size()) spriteTextures_.resize(index + 1);
    SpriteTex& s = spriteTextures_[index];
    if (!s.tried) {
        // Set before the attempt, so a sprite that fails is logged once and not tried again on
        // each frame.
        s.tried = true;
        const SpritePixels* px = sprites_.Pixels(id);
        // Four bytes per pixel are needed: a 64x64 sprite must bring at least 16384, since SDL
        // reads that many from the buffer.
        if (!px || px->width <= 0 || px->height <= 0 ||
            px->rgba.size() <
                static_cast<std::size_t>(px->width) * static_cast<std::size_t>(px->height) * 4) {
            Log::Write("renderer: sprite ", id, " (", sprites_.Name(id),
                       ") has no usable pixels; drawn flat");
        } else {
            s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          px->width, px->height);
            if (!s.texture) {
                Log::Write("renderer: texture for sprite ", sprites_.Name(id), " failed: ", SDL_GetError());
            } else {
                SDL_UpdateTexture(s.texture, nullptr, px->rgba.data(), px->width * 4);
                SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
                s.width = px->width;
                s.height = px->height;
            }
        }
    }
    width = s.width;
    height = s.height;
    return s.texture;
}

std::size_t Renderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.id);
    for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh}) h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
}

// Returns a copy of part of a sprite resampled to exactly w by h pixels, keyed by sprite, source
// part and size. It relies on SpriteTexture having accepted the sprite first, which is where the
// length of the pixel array is checked. The cache owns the texture.
SDL_Texture* Renderer::ScaledSprite(int id, const SDL_Rect& src, int w, int h) {
    ScaledKey key{id, src.x, src.y, src.w, src.h, w, h};
    ++scaledClock_;
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUse = scaledClock_;
        return it->second.texture;
    }
    // Sizes come and go with scale tweens; the least recently drawn copies make room.
    constexpr std::size_t kMaxScaled = 384;
    if (scaled_.size() >= kMaxScaled) {
        auto oldest = scaled_.begin();
        for (auto it = scaled_.begin(); it != scaled_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        scaled_.erase(oldest);
    }
    const SpritePixels* px = sprites_.Pixels(id);
    SDL_Texture* texture = nullptr;
    if (px && w <= 4096 && h <= 4096 && src.x >= 0 && src.y >= 0 && src.x + src.w <= px->width &&
        src.y + src.h <= px->height) {
        // Bilinear, sampling at pixel centres, as the renderer's linear scaling does.
        std::vector<std::uint8_t>& out = scaledPixels_;
        out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        auto at = [&](int x, int y, int c) {
            return static_cast<float>(px->rgba[(static_cast<std::size_t>(y) * px->width + x) * 4 + c]);
        };
        for (int y = 0; y < h; ++y) {
            // Maps the centre of an output pixel to the source and clamps it to the edge rows.
            // Scaling 2 rows to 4 gives the positions 0, 0.25, 0.75 and 1; the second mixes row 0
            // at 75 percent with row 1 at 25 percent.
            float v = std::clamp((y + 0.5f) * src.h / h - 0.5f, 0.0f, src.h - 1.0f);
            int y0 = static_cast<int>(v), y1 = std::min(y0 + 1, src.h - 1);
            float fy = v - y0;
            for (int x = 0; x < w; ++x) {
                float u = std::clamp((x + 0.5f) * src.w / w - 0.5f, 0.0f, src.w - 1.0f);
                int x0 = static_cast<int>(u), x1 = std::min(x0 + 1, src.w - 1);
                float fx = u - x0;
                for (int c = 0; c < 4; ++c) {
                    float top = at(src.x + x0, src.y + y0, c) * (1 - fx) + at(src.x + x1, src.y + y0, c) * fx;
                    float bottom =
                        at(src.x + x0, src.y + y1, c) * (1 - fx) + at(src.x + x1, src.y + y1, c) * fx;
                    out[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                        static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
                }
            }
        }
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, out.data(), w * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    // A null result is stored as well, so a copy that is too large or failed is not attempted on
    // each frame.
    scaled_[key] = {texture, scaledClock_};
    return texture;
}

// Looks a text up and, on a miss, renders it. The list runs from the most to the least recently
// used, and the index points into it.
const Renderer::TextEntry* Renderer::Text(std::string_view text, int pixelSize, std::uint32_t rgb,
                                          int wrapWidth, bool bold, int align) {
    auto found = textIndex_.find(TextKeyView{text, pixelSize, rgb, wrapWidth, bold, align});
    if (found != textIndex_.end()) {
        // Moves the entry to the front without copying it, so the index's iterators and its
        // texture stay valid.
        textLru_.splice(textLru_.begin(), textLru_, found->second);
        return &*found->second;
    }
    textLru_.emplace_front();
    TextEntry& e = textLru_.front();
    e.key = TextKey{std::string(text), pixelSize, rgb, wrapWidth, bold, align};
    // An entry that could not be rendered stays in the cache without a texture, so the failure is
    // not repeated for each frame; LabelText treats it as nothing to draw.
    BuildText(e);
    ++textRenders_;
    textPixels_ += static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height);
    textIndex_.emplace(e.key, textLru_.begin());
    // Runs after the new entry's pixels are counted. The new entry is at the front, and eviction
    // works from the back and spares the last one left, so the pointer returned is valid even if
    // this text alone exceeds the pixel budget.
    EvictTexts();
    return &textLru_.front();
}

void Renderer::EvictTexts() {
    while (textLru_.size() > 1 && (textLru_.size() > kTextCacheEntries || textPixels_ > kTextCachePixels)) {
        TextEntry& old = textLru_.back();
        // The index entry is erased while the key is still alive, before the list node it refers
        // to is removed.
        textIndex_.erase(old.key);
        textPixels_ -= static_cast<std::size_t>(old.width) * static_cast<std::size_t>(old.height);
        if (old.texture) SDL_DestroyTexture(old.texture);
        textLru_.pop_back();
    }
}

// Returns an open font for the size and weight. The pointer stays valid until a later call evicts
// it, so BuildText asks once and uses that font throughout. Null means that the file could not be
// opened.
TTF_Font* Renderer::Font(int pixelSize, bool bold) {
    bool haveBold = !fontPath_[1].empty();
    for (auto& slot : fonts_)
        if (slot.pixelSize == pixelSize && slot.bold == bold) {
            slot.lastUse = ++fontClock_;
            return slot.font;
        }
    const std::string& path = bold && haveBold ? fontPath_[1] : fontPath_[0];
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        Log::Write("renderer: cannot open font ", path, ": ", TTF_GetError());
        return nullptr;
    }
    // Without the bold face the regular one is emboldened.
    if (bold && !haveBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // The new font is already open at this point, so a failed open costs no cached one.
    if (fonts_.size() >= kMaxFonts) {
        auto oldest =
            std::min_element(fonts_.begin(), fonts_.end(),
                             [](const FontSlot& x, const FontSlot& y) { return x.lastUse < y.lastUse; });
        TTF_CloseFont(oldest->font);
        fonts_.erase(oldest);
    }
    fonts_.push_back({font, pixelSize, bold, ++fontClock_});
    return font;
}

// Measures the range as one string instead of adding up characters, so the spacing between letters
// is counted as it will be drawn. An empty range or a failed measurement counts as 0. The text
// goes through measure_, overwriting what that held.
int Renderer::MeasureRange(TTF_Font* font, std::size_t begin, std::size_t end) {
    if (begin >= end) return 0;
    measure_.assign(plain_, begin, end - begin);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, measure_.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Breaks one paragraph into lines greedily: words are added while the whole line still fits. With
// a width of 100, "aa bb" at 90 fits and "aa bb cc" at 140 does not, so "cc" starts the next line.
// An empty paragraph still gives one line of width 0, which keeps blank lines their height.
void Renderer::WrapParagraph(TTF_Font* font, std::size_t begin, std::size_t end, int wrapWidth) {
    if (wrapWidth <= 0) {
        lines_.push_back({begin, end, MeasureRange(font, begin, end)});
        return;
    }
    std::size_t lineStart = begin;
    while (true) {
        std::size_t lineEnd = lineStart;
        int lineWidth = 0;
        std::size_t pos = lineStart;
        while (pos < end) {
            std::size_t wordEnd = pos;
            while (wordEnd < end && plain_[wordEnd] == ' ') ++wordEnd;
            while (wordEnd < end && plain_[wordEnd] != ' ') ++wordEnd;
            // Measured from the start of the line each time, and including the spaces before the
            // word, since those count only when the word stays on this line.
            int w = MeasureRange(font, lineStart, wordEnd);
            if (w <= wrapWidth) {
                lineEnd = wordEnd;
                lineWidth = w;
                pos = wordEnd;
                continue;
            }
            if (lineEnd == lineStart) {
                // One word wider than the line: it is broken between characters, at least one per line.
                std::size_t cut = NextUtf8(plain_, lineStart);
                for (std::size_t next = NextUtf8(plain_, cut); cut < wordEnd; next = NextUtf8(plain_, next)) {
                    if (next > wordEnd || MeasureRange(font, lineStart, next) > wrapWidth) break;
                    cut = next;
                }
                // The line always ends past its start here, so the outer loop moves forward even
                // when a single character is wider than the limit.
                lineEnd = std::min(cut, wordEnd);
                lineWidth = MeasureRange(font, lineStart, lineEnd);
            }
            break;
        }
        lines_.push_back({lineStart, lineEnd, lineWidth});
        // The spaces at the break belong to neither line, so centred and right-aligned lines are
        // not shifted by them. If only spaces remain, the paragraph is finished.
        lineStart = lineEnd;
        while (lineStart < end && plain_[lineStart] == ' ') ++lineStart;
        if (lineStart >= end) return;
    }
}

// Renders a label into one texture: tags are parsed, paragraphs wrapped, and each run's share of
// each line is drawn into a common surface. Texture and size are set only at the end, so an early
// return leaves the entry without a texture.
void Renderer::BuildText(TextEntry& e) {
    TTF_Font* font = Font(e.key.pixelSize, e.key.bold);
    if (!font) return;
    SDL_Color base{static_cast<Uint8>(e.key.rgb >> 16), static_cast<Uint8>(e.key.rgb >> 8),
                   static_cast<Uint8>(e.key.rgb), 255};
    ParseColorTags(e.key.text, base, plain_, runs_);
    lines_.clear();
    std::size_t start = 0;
    // The end of the text counts as a line break, so the last paragraph is included and lines_
    // holds at least one line, which the height below needs for its size() - 1.
    for (std::size_t i = 0; i <= plain_.size(); ++i)
        if (i == plain_.size() || plain_[i] == '\n') {
            WrapParagraph(font, start, i, e.key.wrapWidth);
            start = i + 1;
        }
    int skip = TTF_FontLineSkip(font);
    int blockW = 0;
    for (const Line& l : lines_) blockW = std::max(blockW, l.width);
    // The last line counts with its full height and the ones before it with the line spacing:
    // three lines at a spacing of 20 and a height of 24 give 64 pixels.
    int blockH = static_cast<int>(lines_.size() - 1) * skip + TTF_FontHeight(font);
    if (blockW <= 0 || blockH <= 0) return;

    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) {
        Log::Write("renderer: text surface ", blockW, "x", blockH, " failed: ", SDL_GetError());
        return;
    }
    SDL_FillRect(block, nullptr, 0);
    for (std::size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        int x0 = 0;
        // Lines are aligned within the widest one: a line of 60 in a block of 100 starts at 20
        // when centred. LabelText then aligns the block within the rectangle.
        if (e.key.align == static_cast<int>(Label::Align::Center)) x0 = (blockW - line.width) / 2;
        if (e.key.align == static_cast<int>(Label::Align::Right)) x0 = blockW - line.width;
        int y = static_cast<int>(li) * skip;
        for (const TextRun& run : runs_) {
            // The part of the run that lies on this line. A run that wraps is drawn in pieces, and
            // runs on other lines give an empty range.
            std::size_t b = std::max(run.begin, line.begin), en = std::min(run.end, line.end);
            if (b >= en) continue;
            // Measured first, because MeasureRange writes to measure_, which the next line fills
            // with the piece to render.
            int offset = MeasureRange(font, line.begin, b);
            measure_.assign(plain_, b, en - b);
            SDL_Surface* piece = TTF_RenderUTF8_Blended(font, measure_.c_str(), run.color);
            if (!piece) continue;
            // Copied, not blended: the block is transparent and keeps the text's own alpha.
            SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
            SDL_Rect at{x0 + offset, y, piece->w, piece->h};
            SDL_BlitSurface(piece, nullptr, block, &at);
            SDL_FreeSurface(piece);
        }
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (!e.texture) {
        Log::Write("renderer: text texture failed: ", SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    // The size is recorded only with a texture; Text and EvictTexts count it towards the pixel
    // budget, and LabelText derives the drawn size from it.
    e.width = blockW;
    e.height = blockH;
}

}  // namespace mf
