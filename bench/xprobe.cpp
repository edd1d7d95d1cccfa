// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
// Starts a program on the X display and watches it from outside: when its window is mapped, when
// its first frame reaches the screen, its peak memory, its idle cost, and how long typed keys take
// to change the screen and how much they redraw. The screen is watched through DAMAGE on the root
// window, so the program under test is not disturbed by screen grabs.
//
// usage: xprobe [--later MS] [--idle MS] [--keys SEQ] -- PROGRAM [ARGS...]
//   SEQ is a string of digits and 'R' (Return), typed one key per step; the first key is reported as
//   first_key, then first_digit and later_digit of each answer, enter and enter_again.
// Prints one "name value" line per figure; times in ms, memory in KiB, area in pixels.

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point end = Clock::now()) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "xprobe: %s\n", what.c_str());
    std::exit(2);
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Which screen pixels were redrawn since the last reset, and how many of them lie in a watched
// rectangle (the program's window). Each damage rectangle costs only its own area, so the probe keeps
// up with a stream of small ones.
class Coverage {
public:
    Coverage(int width, int height)
        : width_(width)
        , height_(height)
        , pixels_(static_cast<std::size_t>(width) * height) {}

    void reset() {
        std::fill(pixels_.begin(), pixels_.end(), 0);
        count_ = 0;
        inWatched_ = 0;
    }
    // Rare (the window mapped or moved): counts what already lies in it once.
    void watch(const Rect& r) {
        watched_ = r;
        inWatched_ = 0;
        for (int row = std::max(r.y, 0); row < std::min(r.y + r.h, height_); ++row)
            for (int col = std::max(r.x, 0); col < std::min(r.x + r.w, width_); ++col)
                inWatched_ += pixels_[static_cast<std::size_t>(row) * width_ + col];
    }
    void add(int x, int y, int w, int h) {
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
        const Rect& r = watched_;
        for (int row = y0; row < y1; ++row) {
            const bool rowWatched = row >= r.y && row < r.y + r.h;
            for (int col = x0; col < x1; ++col) {
                auto& p = pixels_[static_cast<std::size_t>(row) * width_ + col];
                if (p) continue;
                p = 1;
                ++count_;
                if (rowWatched && col >= r.x && col < r.x + r.w) ++inWatched_;
            }
        }
    }
    long count() const { return count_; }
    long inWatched() const { return inWatched_; }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    long count_ = 0;
    Rect watched_;
    long inWatched_ = 0;
};

// CPU time (ns) and context switches of every thread of a process.
struct Usage {
    double cpuNs = 0;
    long switches = 0;
};

Usage usageOf(pid_t pid) {
    Usage usage;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(tasks.c_str()), closedir);
    if (!dir) return usage;
    while (const dirent* entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + entry->d_name;
        std::ifstream schedstat(task + "/schedstat");
        double ns = 0;
        if (schedstat >> ns) usage.cpuNs += ns;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("voluntary_ctxt_switches:") ||
                line.starts_with("nonvoluntary_ctxt_switches:"))
                usage.switches += std::atol(line.substr(line.find(':') + 1).c_str());
    }
    return usage;
}

long peakMemoryKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
    return -1;
}

class Probe {
public:
    Probe() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) fail("cannot open the display");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        coverage_.emplace(screen->width_in_pixels, screen->height_in_pixels);

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present) fail("the X server has no DAMAGE extension");
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1),
                                            nullptr));
        free(xcb_test_get_version_reply(connection_, xcb_test_get_version(connection_, 2, 2), nullptr));

        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        const xcb_damage_damage_t damageId = xcb_generate_id(connection_);
        xcb_damage_create(connection_, damageId, root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection_);
        loadKeyboard();
        wakeWindow_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, wakeWindow_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(connection_);
        reader_ = std::thread(&Probe::read, this);
    }
    ~Probe() {
        stopReader();
        for (const auto& [at, event] : arrived_)
            free(event);
        xcb_disconnect(connection_);
    }

    void start(char** argv) {
        started_ = Clock::now();
        if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0)
            fail(std::string("cannot start ") + argv[0]);
    }
    pid_t pid() const { return pid_; }

    // Waits for the window to be mapped and for its first full frame on the screen.
    void waitForFirstFrame() {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!frame_) {
            if (Clock::now() > deadline) fail("no frame within 20 s");
            if (exited()) fail("the program ended before its first frame");
            pump(50);
        }
        std::printf("mapped_ms %.3f\nframe_ms %.3f\nframe_cpu_ms %.3f\n", *mapped_, *frame_, frameCpuMs_);
        std::printf("hwm_frame_kib %ld\n", peakMemoryKiB(pid_));
    }

    // Handles events for a while; returns when the time is up.
    void idleFor(double ms) {
        const auto end = Clock::now() + std::chrono::microseconds(static_cast<long>(ms * 1000));
        while (Clock::now() < end)
            pump(std::max(1.0, std::chrono::duration<double, std::milli>(end - Clock::now()).count()));
    }

    // Waits for the screen to be still, then for the text cursor's next blink if one comes soon:
    // a key typed just after a blink has the screen to itself for the blink's half period.
    void waitForCalm() {
        while (pump(120)) {
        }
        pump(550);
        lastDamage_.reset();
    }

    // Types one key and reports the time to the last pixel it changed and the area redrawn.
    void typeKey(char key, const std::string& name) {
        const xcb_keycode_t code = keycodeFor(key == 'R' ? 0xff0d : static_cast<xcb_keysym_t>(key));
        coverage_->reset();
        lastDamage_.reset();
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
        const auto sent = Clock::now();
        keySent_ = sent;
        if (trace_) std::fprintf(stderr, "%9.3f key %c\n", msSince(*started_, sent), key);
        while (!lastDamage_ && msSince(sent) < 1000)
            pump(10);
        while (lastDamage_ && pump(150) && msSince(sent) < 2000) {
        }
        const double ms = lastDamage_ ? msSince(sent, *lastDamage_) : -1;
        std::printf("key_%s_ms %.3f\nkey_%s_px %ld\n", name.c_str(), ms, name.c_str(), coverage_->count());
    }

    void stop() {
        if (exited()) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && !exited(); ++i)
            usleep(10000);
        if (!exited()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    bool exited() {
        if (reaped_) return true;
        reaped_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
        return reaped_;
    }

    // Handles every event that arrives within ms; returns whether any damage arrived. The reader
    // thread has stamped each event as it came off the socket: working out the coverage of one
    // damaged area takes long enough that an event read only afterwards would be stamped late.
    bool pump(double ms) {
        bool damaged = false;
        const auto end = Clock::now() + std::chrono::microseconds(static_cast<long>(ms * 1000));
        for (;;) {
            std::deque<Arrival> arrived;
            {
                std::unique_lock lock(mutex_);
                arrivedOrLost_.wait_until(lock, end, [this] { return !arrived_.empty() || lost_; });
                if (lost_) fail("lost the display");
                arrived.swap(arrived_);
            }
            for (const auto& [at, event] : arrived) {
                damaged |= handle(*event, at);
                free(event);
            }
            if (Clock::now() >= end) return damaged;
        }
    }

    void read() {
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const auto at = Clock::now();
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                reinterpret_cast<const xcb_client_message_event_t*>(event)->window == wakeWindow_) {
                free(event);
                return;
            }
            const std::lock_guard lock(mutex_);
            arrived_.push_back({at, event});
            arrivedOrLost_.notify_one();
        }
        const std::lock_guard lock(mutex_);
        lost_ = true;
        arrivedOrLost_.notify_one();
    }

    // The reader waits in the library for the next event: an event of the probe's own ends its wait.
    void stopReader() {
        xcb_client_message_event_t wake{};
        wake.response_type = XCB_CLIENT_MESSAGE;
        wake.format = 32;
        wake.window = wakeWindow_;
        xcb_send_event(connection_, false, wakeWindow_, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&wake));
        xcb_flush(connection_);
        reader_.join();
    }

    bool handle(const xcb_generic_event_t& event, Clock::time_point now) {
        const int type = event.response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY) {
            const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            if (!mapped_ && !map.override_redirect && started_) {
                mapped_ = msSince(*started_, now);
                window_ = map.window;
                window_rect_ = geometryOf(map.window);
                coverage_->reset(); // what was drawn before is not this window's
                coverage_->watch(window_rect_);
                if (trace_)
                    std::fprintf(stderr, "%9.3f map %u %d,%d %dx%d\n", *mapped_, map.window, window_rect_.x,
                                 window_rect_.y, window_rect_.w, window_rect_.h);
            }
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (configure.window == window_) {
                window_rect_ = {configure.x, configure.y, configure.width, configure.height};
                coverage_->watch(window_rect_);
            }
        } else if (type == damageEvent_) {
            // Stamped before the key went out, yet still queued: the caret's blink, not the key's work.
            if (keySent_ && now < *keySent_) return false;
            const auto& damage = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
            if (trace_ && started_)
                std::fprintf(stderr, "%9.3f damage %d,%d %dx%d\n", msSince(*started_, now), damage.area.x,
                             damage.area.y, damage.area.width, damage.area.height);
            coverage_->add(damage.area.x, damage.area.y, damage.area.width, damage.area.height);
            lastDamage_ = now;
            // The first frame is there once most of the window has been drawn: the window manager's
            // frame is a thin edge, the program's own picture fills the rest.
            if (mapped_ && !frame_) {
                const Rect r = window_rect_;
                if (coverage_->inWatched() * 4 >= 3L * r.w * r.h) {
                    frame_ = msSince(*started_, now);
                    frameCpuMs_ = usageOf(pid_).cpuNs / 1e6;
                }
            }
            return true;
        }
        return false;
    }

    Rect geometryOf(xcb_window_t window) {
        auto* reply = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!reply) return {};
        const Rect r{reply->x, reply->y, reply->width, reply->height};
        free(reply);
        return r;
    }

    void loadKeyboard() {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        minKeycode_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        if (!reply) fail("no keyboard mapping");
        perCode_ = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        free(reply);
    }

    xcb_keycode_t keycodeFor(xcb_keysym_t sym) const {
        for (std::size_t i = 0; i < keysyms_.size(); ++i)
            if (keysyms_[i] == sym && i % perCode_ == 0)
                return static_cast<xcb_keycode_t>(minKeycode_ + i / perCode_);
        fail("no key for keysym " + std::to_string(sym));
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    int damageEvent_ = 0;
    std::optional<Coverage> coverage_;
    using Arrival = std::pair<Clock::time_point, xcb_generic_event_t*>;
    std::mutex mutex_; // guards what the reader thread hands over
    std::condition_variable arrivedOrLost_;
    std::deque<Arrival> arrived_;
    bool lost_ = false;
    xcb_window_t wakeWindow_ = 0;
    std::thread reader_;
    std::vector<xcb_keysym_t> keysyms_;
    int perCode_ = 1;
    int minKeycode_ = 8;

    pid_t pid_ = 0;
    bool reaped_ = false;
    std::optional<Clock::time_point> started_;
    std::optional<double> mapped_;
    std::optional<double> frame_;
    double frameCpuMs_ = 0; // CPU time of all the program's threads until then
    std::optional<Clock::time_point> lastDamage_;
    std::optional<Clock::time_point> keySent_; // the last key typed
    xcb_window_t window_ = 0;
    Rect window_rect_;
    const bool trace_ = std::getenv("XPROBE_TRACE") != nullptr;
};

} // namespace

int main(int argc, char* argv[]) {
    double later = 0, idle = 0;
    std::string keys;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) fail("missing value for " + option);
        if (option == "--later")
            later = std::atof(argv[++i]);
        else if (option == "--idle")
            idle = std::atof(argv[++i]);
        else if (option == "--keys")
            keys = argv[++i];
        else
            fail("unknown option " + option);
    }
    if (i + 1 >= argc) fail("usage: xprobe [--later MS] [--idle MS] [--keys SEQ] -- PROGRAM [ARGS...]");

    Probe probe;
    probe.start(argv + i + 1);
    probe.waitForFirstFrame();
    if (later > 0) {
        probe.idleFor(later);
        std::printf("hwm_later_kib %ld\n", peakMemoryKiB(probe.pid()));
    }
    if (idle > 0) {
        probe.idleFor(1000); // the start-up's queued work and the first blinks settle
        const Usage before = usageOf(probe.pid());
        probe.idleFor(idle);
        const Usage after = usageOf(probe.pid());
        std::printf("idle_cpu_ms %.3f\nidle_wakeups %ld\n", (after.cpuNs - before.cpuNs) / 1e6,
                    after.switches - before.switches);
    }
    if (!keys.empty()) {
        probe.idleFor(500);
        // The process's first key is a step of its own: the toolkit loads its keyboard tables then.
        int digits = 0, enters = 0;
        bool first = true;
        for (char key : keys) {
            probe.waitForCalm();
            if (first)
                probe.typeKey(key, "first_key");
            else if (key == 'R')
                probe.typeKey(key, enters % 2 == 0 ? "enter" : "enter_again");
            else
                probe.typeKey(key, digits == 0 ? "first_digit" : "later_digit");
            first = false;
            if (key == 'R') {
                ++enters;
                digits = 0;
            } else {
                ++digits;
            }
        }
    }
    probe.stop();
    return 0;
}
