// Time from starting a program to its first top-level window being visible on
// the X server in DISPLAY, for two programs started alternately; prints each
// median and the ratio of the first to the second.
//
//   startup_timer [--runs N] PROGRAM BASELINE
//
// Visible means mapped and painted: the first change to the window's content
// after its map, as the server reports it. Both run without a window manager,
// so a map is seen as soon as the program asks for it. Each program is ended
// by its PID once its window is seen.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kMoreRectangles = 0x80;
constexpr std::chrono::seconds kPatience{30};

struct FreeEvent {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeEvent>;

[[noreturn]] void Die(const std::string& why)
{
    std::fprintf(stderr, "startup_timer: %s\n", why.c_str());
    std::exit(2);
}

// One window of the started program, watched from its creation on.
struct TWatched {
    xcb_damage_damage_t damage = 0;
    // The server reports the window's exposure at its map as a change of its
    // own; the program's paint is the change after that.
    int changesToSkip = -1;
};

// Milliseconds until a window created by the started program is mapped and
// painted.
double TimeOneStart(xcb_connection_t* connection, uint8_t damageEvent, const char* program)
{
    // Whatever an earlier run left in the queue belongs to it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    while (Event stale{xcb_poll_for_event(connection)}) {
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        Die("cannot fork");
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        std::_Exit(127);
    }

    std::map<xcb_window_t, TWatched> windows;
    double elapsed = -1;
    while (elapsed < 0) {
        Event event{xcb_poll_for_event(connection)};
        if (!event) {
            if (xcb_connection_has_error(connection) != 0)
                Die("the X connection broke");
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
                Die(std::string(program) + " ended before it showed a window");
            if (Clock::now() - start > kPatience) {
                kill(child, SIGTERM);
                waitpid(child, &status, 0);
                Die(std::string(program) + " showed no window in time");
            }
            pollfd server{xcb_get_file_descriptor(connection), POLLIN, 0};
            poll(&server, 1, 100);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == damageEvent) {
            const auto* changed = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            const auto window = windows.find(changed->drawable);
            if (window == windows.end() || window->second.changesToSkip < 0)
                continue;
            if (window->second.changesToSkip == 0)
                elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // One change may come as several rectangles; all but the last say
            // that more follow.
            else if ((changed->level & kMoreRectangles) == 0)
                --window->second.changesToSkip;
        } else if (type == XCB_CREATE_NOTIFY) {
            const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            if (create->override_redirect == 0) {
                // A window that goes before this reaches the server only
                // makes an error, which is ignored.
                TWatched& window = windows[create->window];
                window.damage = xcb_generate_id(connection);
                xcb_damage_create(connection, window.damage, create->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            const auto window = windows.find(map->window);
            if (window != windows.end() && window->second.changesToSkip < 0)
                window->second.changesToSkip = 1;
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    for (const auto& [id, window] : windows)
        xcb_damage_destroy(connection, window.damage);
    return elapsed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    int runs = 7;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::atoi(argv[2]);
        first = 3;
    }
    if (argc - first != 2 || runs < 1)
        Die("usage: startup_timer [--runs N] PROGRAM BASELINE");
    const char* program = argv[first];
    const char* baseline = argv[first + 1];

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0)
        Die("cannot connect to the X server in DISPLAY");
    const xcb_query_extension_reply_t* damageExtension = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damageExtension == nullptr || damageExtension->present == 0)
        Die("the X server has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const auto damageEvent = static_cast<uint8_t>(damageExtension->first_event + XCB_DAMAGE_NOTIFY);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    // One start of each that is not counted: the page cache and the font
    // caches are warm for every counted one.
    TimeOneStart(connection, damageEvent, program);
    TimeOneStart(connection, damageEvent, baseline);
    std::vector<double> programTimes;
    std::vector<double> baselineTimes;
    for (int run = 0; run < runs; ++run) {
        programTimes.push_back(TimeOneStart(connection, damageEvent, program));
        baselineTimes.push_back(TimeOneStart(connection, damageEvent, baseline));
    }
    xcb_disconnect(connection);

    const double programMedian = Median(programTimes);
    const double baselineMedian = Median(baselineTimes);
    std::printf("program   %7.1f ms  (median of %d)\n", programMedian, runs);
    std::printf("baseline  %7.1f ms  (median of %d)\n", baselineMedian, runs);
    std::printf("ratio     %7.2f\n", programMedian / baselineMedian);
    return 0;
}
