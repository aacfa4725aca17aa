/*
 * Turns lines of JSON into actions on one game and answers each with a single line of JSON. The
 * constructor fills a table from op name to handler; a line is parsed, its op is looked up there,
 * and the handler's reply is rewritten with the outcome first. Handlers check their own fields and
 * return an error reply on bad input. The time ops feed the app fixed or jittered frames, while
 * the click, press and release ops share one scripted pointer, so a press in one command can be
 * released by a later one.
 */
#include "app/headless/Driver.h"

#include <cmath>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "game/protocol/NetOps.h"
#include "game/protocol/ProtocolInput.h"
#include "game/protocol/ProtocolOps.h"

namespace mf {
namespace {

using json = nlohmann::json;
using Reply = Driver::Reply;

constexpr float kFrameSeconds = 1.0f / 40.0f;
// A single command may run at most a simulated week of frames.
constexpr long kMaxFrames = 40L * 60 * 60 * 24 * 7;

// Walks depth first and appends to one flat list, so a parent comes before its descendants. The
// node passed in is not listed itself, only what lies below it.
void CollectTree(GameObject& node, Reply& out) {
    for (int i = 0; i < node.childCount(); ++i) {
        GameObject* o = node.child(i);
        Reply entry;
        entry["path"] = o->Path();
        entry["active"] = o->activeInHierarchy();
        Reply types = Reply::array();
        Reply actions = Reply::array();
        for (auto& c : o->components()) {
            types.push_back(c->TypeName());
            // A button or toggle with no bound action still shows up among the component types but
            // adds nothing to the actions.
            if (auto* b = dynamic_cast<Button*>(c.get()); b && !b->action.empty())
                actions.push_back(b->action);
            if (auto* t = dynamic_cast<Toggle*>(c.get()); t && !t->action.empty())
                actions.push_back(t->action);
        }
        entry["components"] = std::move(types);
        entry["actions"] = std::move(actions);
        out.push_back(std::move(entry));
        CollectTree(*o, out);
    }
}

// False covers a missing key, a value of another type and a number that is not finite. The last
// test matters to callers that check a range afterwards: NaN < 0 is false, so NaN would pass as a
// valid amount.
bool ReadNumber(const json& c, const char* key, double& out) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out);
}

// "jitter": 0 to 1, default 0 (every frame exactly 1/40 s).
bool ReadJitter(const json& c, float& out) {
    out = 0;
    if (!c.contains("jitter")) return true;
    double jitter = 0;
    if (!ReadNumber(c, "jitter", jitter) || jitter < 0 || jitter > 1) return false;
    out = static_cast<float>(jitter);
    return true;
}

// Mixes --seed into the frame-length source, so it never draws the game's own sequence.
constexpr std::uint64_t kFrameSeedSalt = 0x9e3779b97f4a7c15ULL;

}  // namespace

Driver::Driver(GameApp& app) : app_(app), frameRandom_(app.options().seed ^ kFrameSeedSalt) {
    // Each handler captures this, so the table is valid only for the Driver that built it and must
    // not be carried over to another object.
    auto bind = [this](const char* name, Reply (Driver::*fn)(const json&)) {
        ops_[name] = [this, fn](const json& c) { return (this->*fn)(c); };
    };
    bind("advance", &Driver::Advance);
    bind("frames", &Driver::Frames);
    bind("clock", &Driver::MoveClock);
    bind("click", &Driver::ClickButton);
    bind("widget", &Driver::Widget);
    bind("tree", &Driver::Tree);
    bind("prefs", &Driver::Prefs);
    bind("events", &Driver::Events);
    bind("sounds", &Driver::Sounds);
    bind("log", &Driver::LogLines);
    bind("ad", &Driver::Ad);
    // Both halves of a press go through one method, told apart by the flag.
    ops_["press"] = [this](const json& c) { return PressButton(c, true); };
    ops_["release"] = [this](const json& c) { return PressButton(c, false); };
    ops_["background"] = [this](const json&) {
        app_.Background();
        return Ok();
    };
    ops_["foreground"] = [this](const json&) {
        app_.Foreground();
        return Ok();
    };
    ops_["restart"] = [this](const json&) {
        app_.Restart();
        return Ok();
    };
    // Dispatch lets this op through after the game has stopped, so a script can still end the
    // session then.
    ops_["quit"] = [this](const json&) {
        app_.Quit();
        quit_ = true;
        return Ok();
    };
    // The game's own ops live with the game.
    auto game = [this](const char* name, json (*fn)(GameApp&, const json&)) {
        // The game's ops return json while the table holds Reply, so the result is dumped to text
        // and parsed again as the other type.
        ops_[name] = [this, fn](const json& c) { return Reply::parse(fn(app_, c).dump()); };
    };
    game("state", &StateOp);
    game("drag", &DragOp);
    game("cheat", &CheatOp);
    game("tapCell", &TapCellOp);
    game("bot", &BotOp);
    game("back", &BackOp);
    game("net", &NetOp);
}

// Every path ends in a reply, including a refused line, malformed text and a value that is not an
// object.
std::string Driver::HandleLine(std::string_view line) {
    Reply reply;
    std::optional<std::string> refused = RefusedLine(line);
    // With exceptions turned off, the parser reports bad text as a discarded value, tested below.
    // A refused line is not parsed at all; its command stays null, which is why the refusal has to
    // be tested before the object check.
    json command = refused ? json() : json::parse(line.begin(), line.end(), nullptr, false);
    if (refused) {
        reply = Error(*refused);
    } else if (command.is_discarded()) {
        reply = Error("malformed JSON line");
    } else if (!command.is_object()) {
        reply = Error("a command is a JSON object");
    } else {
        reply = Dispatch(command);
    }
    // "ok" leads the reply so a reader sees the outcome first.
    Reply out;
    // A reply that carries no "ok" counts as failed. The loop below then copies the other keys and
    // skips this one.
    out["ok"] = reply.value("ok", false);
    for (auto& [key, value] : reply.items())
        if (key != "ok") out[key] = value;
    // An indent of -1 keeps the reply on one line, as a line protocol needs. The replace handler
    // substitutes invalid UTF-8, where the default one would throw.
    return out.dump(-1, ' ', false, Reply::error_handler_t::replace);
}

Reply Driver::Dispatch(const json& command) {
    auto op = command.find("op");
    if (op == command.end() || !op->is_string()) return Error("missing \"op\"");
    auto it = ops_.find(op->get<std::string>());
    if (it == ops_.end()) return Error("unknown op '" + op->get<std::string>() + "'");
    // Handlers reach straight into the scene, so a stopped game is refused here once for all of
    // them except quit. An unknown op has already been reported by this point, whether or not the
    // game runs.
    if (!app_.running() && op->get<std::string>() != "quit") return Error("the game is not running");
    return it->second(command);
}

float Driver::NextFrameSeconds(float jitter) {
    // Returning before the draw leaves frameRandom_ untouched, so steady commands between two
    // jittered ones do not change the lengths the jittered ones get.
    if (jitter <= 0) return kFrameSeconds;
    // A jitter of 0.5 spreads frames between 0.0125 and 0.0375 seconds; a jitter of 1 spreads them
    // from 0 to 0.05.
    return kFrameSeconds * (1 + jitter * frameRandom_.Range(-1.0f, 1.0f));
}

void Driver::RunFrames(long count, float jitter) {
    for (long i = 0; i < count && app_.running(); ++i) app_.Frame(NextFrameSeconds(jitter));
}

Reply Driver::Advance(const json& c) {
    double seconds = 0;
    if (!ReadNumber(c, "seconds", seconds) || seconds < 0) return Error("advance needs \"seconds\" >= 0");
    float jitter = 0;
    if (!ReadJitter(c, jitter)) return Error("advance: \"jitter\" is a number from 0 to 1");
    // The request is rounded to whole frames before jitter comes in: 0.03 seconds is 1.2 frames
    // and becomes 1, so jittered and steady runs cover the same time.
    double frames = std::round(seconds / kFrameSeconds);
    // The limit is tested on the double, before the cast to long, because converting a value that
    // does not fit is undefined.
    if (frames > static_cast<double>(kMaxFrames)) return Error("advance is limited to one week per command");
    long ran = 0;
    if (jitter <= 0) {
        RunFrames(static_cast<long>(frames), 0);
        ran = static_cast<long>(frames);
    } else {
        // Uneven frames until the time is used up; the last one is cut to land on it exactly.
        double left = frames * kFrameSeconds;
        // The small threshold stops rounding residue in the remaining time from costing one more,
        // almost empty frame.
        while (left > 1e-7 && app_.running()) {
            // With 0.01 seconds left and a drawn frame of 0.02, the frame run is 0.01 and the
            // remainder becomes exactly 0.
            double frame = std::min<double>(NextFrameSeconds(jitter), left);
            app_.Frame(static_cast<float>(frame));
            left -= frame;
            ++ran;
        }
    }
    Reply r = Ok();
    r["frames"] = ran;
    // A frame may have stopped the game, so the scene's clock is read only while it runs;
    // otherwise the time is 0.
    r["time"] = app_.running() ? app_.scene().time().unscaledTime : 0.0;
    return r;
}

Reply Driver::Frames(const json& c) {
    auto it = c.find("count");
    // A count written as 40.0 is refused, because the parser stores it as a floating-point number
    // and not an integer.
    if (it == c.end() || !it->is_number_integer() || it->get<long long>() < 0)
        return Error("frames needs a whole \"count\" >= 0");
    if (it->get<long long>() > kMaxFrames) return Error("frames is limited to one week per command");
    float jitter = 0;
    if (!ReadJitter(c, jitter)) return Error("frames: \"jitter\" is a number from 0 to 1");
    RunFrames(static_cast<long>(it->get<long long>()), jitter);
    Reply r = Ok();
    r["time"] = app_.running() ? app_.scene().time().unscaledTime : 0.0;
    return r;
}

Reply Driver::MoveClock(const json& c) {
    double seconds = 0;
    // Unlike advance, a negative number passes here; whether the move is possible is left to the
    // app.
    if (!ReadNumber(c, "seconds", seconds)) return Error("clock needs \"seconds\"");
    if (!app_.MoveClock(seconds))
        return Error("clock: the move would leave the calendar (years 1 to 9999); the clock stays");
    return Ok();
}

namespace {
// The scripted finger: the pointer the `drag` op uses too, so a script has one finger.
constexpr int kScriptPointer = 0;

// The button a command names: at "path" (any button), or the "index"-th active, interactable
// button bound to "action" in drawing order. A button named by path must be clickable too unless
// `anyState` (a release reaches a button that went grey while it was held).
Button* FindButton(Scene& scene, const json& c, bool anyState, std::string& error) {
    auto path = c.find("path");
    auto action = c.find("action");
    if (path != c.end() && action != c.end()) {
        error = "give \"action\" or \"path\", not both";
        return nullptr;
    }
    if (path != c.end()) {
        if (!path->is_string()) {
            error = "\"path\" is an object path";
            return nullptr;
        }
        const std::string& where = path->get_ref<const std::string&>();
        GameObject* o = scene.FindByPath(where);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b) {
            error = "no button at '" + where + "'";
        } else if (!anyState && !b->IsClickable()) {
            error = "the button at '" + where + "' is not active and interactable";
            b = nullptr;
        }
        return b;
    }
    if (action == c.end() || !action->is_string()) {
        error = "needs \"action\" or \"path\"";
        return nullptr;
    }
    long index = 0;
    if (auto it = c.find("index"); it != c.end()) {
        // The upper bound of 2^30 keeps the value within the int that the lookup below takes.
        // Without "index" the first match is used.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > (1 << 30)) {
            error = "\"index\" is a whole number >= 0";
            return nullptr;
        }
        index = static_cast<long>(it->get<long long>());
    }
    const std::string& name = action->get_ref<const std::string&>();
    if (Button* b = scene.ClickableButton(name, static_cast<int>(index))) return b;
    // A button held by the script and gone grey since still hears its release.
    if (anyState)
        if (GameObject* held = scene.events().PressedBy(kScriptPointer))
            if (auto* b = held->GetComponent<Button>(); b && b->action == name) return b;
    // The two messages tell a wrong action name from a button that exists but is hidden, disabled
    // or beyond the index asked for. The callers put the op's name in front.
    error = scene.ButtonsBoundTo(name).empty()
                ? "no button bound to '" + name + "'"
                : "no active, interactable button " + std::to_string(index) + " bound to '" + name + "'";
    return nullptr;
}
}  // namespace

Reply Driver::ClickButton(const json& c) {
    std::string error;
    Button* b = FindButton(app_.scene(), c, false, error);
    if (!b) return Error("click: " + error);
    // A real tap: down, up and click, dispatched as a finger's would be.
    app_.scene().events().TapOn(kScriptPointer, b->gameObject());
    return Ok();
}

Reply Driver::PressButton(const json& c, bool down) {
    std::string error;
    // A press needs a clickable button, while a release accepts one in any state; hence the
    // inverted flag.
    Button* b = FindButton(app_.scene(), c, !down, error);
    if (!b) return Error(std::string(down ? "press: " : "release: ") + error);
    EventSystem& events = app_.scene().events();
    if (down) {
        events.PointerDownOn(kScriptPointer, b->gameObject());
    } else {
        events.PointerUpOn(kScriptPointer, b->gameObject());
    }
    return Ok();
}

Reply Driver::Widget(const json& c) {
    GameObject* o = nullptr;
    // A string "path" wins over "name". A "path" of another type is passed over, and "name" is
    // tried instead.
    if (auto p = c.find("path"); p != c.end() && p->is_string()) {
        o = app_.scene().FindByPath(p->get<std::string>());
    } else if (auto n = c.find("name"); n != c.end() && n->is_string()) {
        o = app_.scene().FindByName(n->get<std::string>());
    } else {
        return Error("widget needs \"path\" or \"name\"");
    }
    if (!o) return Error("no such widget");
    Reply r = Ok();
    r["path"] = o->Path();
    r["active"] = o->activeInHierarchy();
    r["activeSelf"] = o->activeSelf();
    auto* label = o->GetComponent<Label>();
    auto* image = o->GetComponent<Image>();
    auto* button = o->GetComponent<Button>();
    // Fields of a component the object lacks are null, so a reader can tell a missing label from
    // an empty text. "alpha" below differs: it is left out when there is no image.
    r["text"] = label ? json(label->text) : json(nullptr);
    // Null here can also mean an image with no sprite set, or an app without a sprite service to
    // name it.
    r["sprite"] = image && image->sprite && app_.services().sprites
                      ? json(app_.services().sprites->Name(image->sprite))
                      : json(nullptr);
    r["fill"] =
        image && image->fillMethod != Image::FillMethod::None ? json(image->fillAmount) : json(nullptr);
    r["interactable"] = button ? json(button->interactable) : json(nullptr);
    if (image) r["alpha"] = image->color.a;
    // Where it is on the canvas, in canvas units from the bottom-left corner (to 0.01), so scripts
    // and tests can find it on screen.
    Rect rect = o->WorldRect();
    // Scales by 100, rounds and scales back: 12.3456 becomes 1235 and then 12.35. Working in
    // double avoids the long tails a float would print.
    auto units = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
    r["rect"] = {{"x", units(rect.x)}, {"y", units(rect.y)}, {"w", units(rect.w)}, {"h", units(rect.h)}};
    return r;
}

Reply Driver::Tree(const json&) {
    Reply r = Ok();
    Reply objects = Reply::array();
    CollectTree(app_.scene().Root(), objects);
    r["objects"] = std::move(objects);
    return r;
}

Reply Driver::Prefs(const json&) {
    KeyValueStore* store = app_.services().store;
    if (!store) return Error("no key-value store in this build");
    Reply prefs = Reply::object();
    // Each value carries its type, since a bare number in the reply would not say whether the
    // store holds it as an int or a float.
    for (const auto& e : store->All()) {
        switch (e.type) {
            case KeyValueStore::Type::Int:
                prefs[e.key] = {{"type", "int"}, {"value", e.intValue}};
                break;
            case KeyValueStore::Type::Float:
                prefs[e.key] = {{"type", "float"}, {"value", e.floatValue}};
                break;
            case KeyValueStore::Type::Text:
                prefs[e.key] = {{"type", "text"}, {"value", e.textValue}};
                break;
        }
    }
    Reply r = Ok();
    r["prefs"] = std::move(prefs);
    return r;
}

Reply Driver::Events(const json&) {
    Reply r = Ok();
    // Parameters keep the order they were sent in.
    r["events"] = AnalyticsEventsToJson(app_.analyticsLog().Drain());
    return r;
}

Reply Driver::Sounds(const json&) {
    Reply r = Ok();
    Reply list = Reply::array();
    // With no NullAudio in use the list is empty and the op still succeeds.
    if (NullAudio* audio = app_.nullAudio())
        for (auto& s : audio->TakePlayed()) list.push_back(s);
    r["sounds"] = std::move(list);
    return r;
}

Reply Driver::LogLines(const json&) {
    Reply r = Ok();
    r["lines"] = Log::Drain();
    return r;
}

// Fields are applied one after another as they are checked, so an error does not undo the earlier
// ones: {"fill": false, "next": 5} turns the fill off and is then refused. With no fields at all
// the op changes nothing and reports the current settings.
Reply Driver::Ad(const json& c) {
    AdNetwork& ads = app_.ads();
    // "format" narrows "fill" to one ad format; without it every format follows.
    std::optional<AdKind> format;
    if (auto it = c.find("format"); it != c.end()) {
        // A value that is not a string ends up as nullopt too, so it gets the same error as an
        // unknown name. A "format" without "fill" is checked but has no effect.
        format = it->is_string() ? AdNetwork::ParseAdKind(it->get<std::string>()) : std::nullopt;
        if (!format) return Error("ad: \"format\" is rewarded, interstitial or banner");
    }
    if (auto it = c.find("fill"); it != c.end()) {
        bool fill = false;
        if (it->is_boolean()) {
            fill = it->get<bool>();
        } else if (it->is_string() && (*it == "fill" || *it == "nofill")) {
            fill = *it == "fill";
        } else {
            return Error("ad: \"fill\" is true, false, \"fill\" or \"nofill\"");
        }
        if (format) {
            ads.SetFill(*format, fill);
        } else {
            ads.SetFill(fill);
        }
    }
    double seconds = 0;
    if (c.contains("loadDelay")) {
        // The setter runs only after a number was read, and its own false return leads to the same
        // error. The two fields handled the same way below rely on this order too.
        if (!ReadNumber(c, "loadDelay", seconds) || !ads.SetLoadDelay(seconds))
            return Error("ad: \"loadDelay\" is seconds >= 0");
    }
    if (c.contains("duration")) {
        if (!ReadNumber(c, "duration", seconds) || !ads.SetVideoDuration(seconds))
            return Error("ad: \"duration\" is seconds >= 0");
    }
    if (auto it = c.find("next"); it != c.end()) {
        auto outcome = it->is_string() ? AdNetwork::ParseShowOutcome(it->get<std::string>()) : std::nullopt;
        if (!outcome) return Error("ad: \"next\" is watch, click, cancel or fail");
        ads.SetNextShowOutcome(*outcome);
    }
    if (c.contains("bannerRefresh")) {
        if (!ReadNumber(c, "bannerRefresh", seconds) || !ads.SetBannerRefreshInterval(seconds))
            return Error("ad: \"bannerRefresh\" is seconds >= 0");
    }
    Reply r = Ok();
    r["fill"] = ads.Fill();
    Reply fills = Reply::object();
    // A format added to AdKind has to be added to this list as well, or the reply will not show
    // its fill.
    for (AdKind kind : {AdKind::Rewarded, AdKind::Interstitial, AdKind::Banner})
        fills[std::string(AdNetwork::AdKindName(kind))] = ads.Fill(kind);
    r["fills"] = std::move(fills);
    r["bannerRefresh"] = ads.BannerRefreshInterval();
    r["loadDelay"] = ads.LoadDelay();
    r["duration"] = ads.VideoDuration();
    r["next"] = AdNetwork::ShowOutcomeName(ads.NextShowOutcome());
    return r;
}

}  // namespace mf
