// stall_probe PID TITLE [--idle-ms N] [--wait-busy-ms N] [--limit-s N]
//
// Measures from outside how long a program's event loop goes unserved while
// it works: every 10 ms it sends a _NET_WM_PING client message to the
// program's shown top-level window whose title begins with TITLE, which a Qt
// program answers from its event loop (to the root window), and times each
// answer. The window is looked for again every 100 ms (a program may make
// its window anew); pings to a window that went are dropped. Meanwhile it
// reads the CPU time of PID's main thread (/proc/PID/schedstat) to see when
// the work is over.
//
// Prints "ready" once a first ping was answered (the caller then starts the
// work), then waits for the main thread to become busy (at most
// --wait-busy-ms, default 5000) and then idle: under 10 ms of CPU in each
// 100 ms for --idle-ms (default 1000) with no answer outstanding. Ends with
// one line of figures:
//   idle_ms        from "ready" to the end of the last busy 100 ms
//   longest_ms     the longest wait for an answer (the longest freeze), and
//   longest_at     when since "ready" that ping was sent
//   longest_cpu_ms the most CPU time the main thread took while one ping
//                  waited: the program's own part of a freeze, the rest of
//                  which is waiting for a processor on a busy machine
//   over_100       how many pings waited over 100 ms, then the start of each
//                  such freeze since "ready" and its length ("at812:+245")
//   rss_kb_before, rss_kb_after, hwm_kb   VmRSS at "ready" and at the end,
//                  VmHWM (the process's peak) at the end
//   busy           0 when the work never showed (the figures then mean little)
//   windows        how many windows were pinged (more than 1: made anew)
// Exit status 0, or 1 when no answer came or the arguments were unusable.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// CPU time of the process's main thread in milliseconds, -1 when gone.
double mainThreadCpuMs(const std::string& pid)
{
    std::ifstream in("/proc/" + pid + "/schedstat");
    unsigned long long ns = 0;
    if (!(in >> ns))
        return -1;
    return double(ns) / 1e6;
}

long statusKb(const std::string& pid, const char* key)
{
    std::ifstream in("/proc/" + pid + "/status");
    std::string line;
    const size_t keyLength = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, keyLength, key) == 0)
            return std::atol(line.c_str() + keyLength);
    return -1;
}

struct Options {
    std::string title;
    std::string pid;
    double idleMs = 1000;
    double waitBusyMs = 5000;
    double limitMs = 600000;
};

bool parse(int argc, char** argv, Options* o)
{
    if (argc < 3)
        return false;
    o->pid = argv[1];
    o->title = argv[2];
    for (int i = 3; i + 1 < argc; i += 2) {
        const double value = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--idle-ms") == 0)
            o->idleMs = value;
        else if (std::strcmp(argv[i], "--wait-busy-ms") == 0)
            o->waitBusyMs = value;
        else if (std::strcmp(argv[i], "--limit-s") == 0)
            o->limitMs = value * 1000;
        else
            return false;
    }
    return !o->title.empty() && std::atol(o->pid.c_str()) > 0;
}

// Errors about windows that went meanwhile are expected.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The shown top-level window of process `pid` whose title begins with
// `title`, or 0.
Window findWindow(Display* display, long pid, const std::string& title)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool ours = XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                             &items, &after, &data)
                == Success
            && data && items == 1 && *reinterpret_cast<long*>(data) == pid;
        if (data)
            XFree(data);
        char* name = nullptr;
        if (ours && XFetchName(display, children[i], &name) && name) {
            if (std::strncmp(name, title.c_str(), title.size()) == 0)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

class Pinger {
public:
    explicit Pinger(Display* display)
        : m_display(display), m_root(DefaultRootWindow(display)),
          m_protocols(XInternAtom(display, "WM_PROTOCOLS", False)), m_ping(XInternAtom(display, "_NET_WM_PING", False))
    {
        // The answer is sent to the root window for the structure-notify
        // listeners (a window manager's mask).
        XSelectInput(display, m_root, StructureNotifyMask);
    }

    // Pings go to `window` from now on; those sent to another are dropped.
    void target(Window window)
    {
        if (window == m_window)
            return;
        for (size_t n = m_firstOpen; n < m_answered.size(); ++n)
            if (m_answered[n] < 0)
                m_answered[n] = kDropped;
        m_window = window;
        if (window)
            ++m_windows;
    }
    int windows() const { return m_windows; }

    // Sends a ping, noting the main thread's CPU time `cpuMs` beside it.
    void send(double cpuMs)
    {
        if (!m_window)
            return;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = m_window;
        e.xclient.message_type = m_protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(m_ping);
        e.xclient.data.l[1] = long(m_sent.size()); // our number, not a server time
        e.xclient.data.l[2] = long(m_window);
        m_sent.push_back(nowMs());
        m_sentCpu.push_back(cpuMs);
        m_answered.push_back(kOpen);
        XSendEvent(m_display, m_window, False, NoEventMask, &e);
        XFlush(m_display);
    }

    // Reads the answers that came; their waits go to `onAnswer` (with the
    // time sent and the CPU time noted then).
    template <typename F>
    void read(F onAnswer)
    {
        while (XPending(m_display) > 0) {
            XEvent e;
            XNextEvent(m_display, &e);
            if (e.type != ClientMessage || e.xclient.message_type != m_protocols || Atom(e.xclient.data.l[0]) != m_ping
                || Window(e.xclient.data.l[2]) != m_window)
                continue;
            const size_t n = size_t(e.xclient.data.l[1]);
            if (n < m_sent.size() && m_answered[n] == kOpen) {
                m_answered[n] = nowMs();
                onAnswer(m_sent[n], m_answered[n] - m_sent[n], m_sentCpu[n]);
            }
        }
    }

    // How long the oldest unanswered ping has waited (0 when none).
    double oldestWait(double now)
    {
        while (m_firstOpen < m_sent.size() && m_answered[m_firstOpen] != kOpen)
            ++m_firstOpen;
        return m_firstOpen < m_sent.size() ? now - m_sent[m_firstOpen] : 0;
    }

    int fd() const { return ConnectionNumber(m_display); }

private:
    static constexpr double kOpen = -1;
    static constexpr double kDropped = -2;

    Display* m_display;
    Window m_window = 0;
    int m_windows = 0;
    Window m_root;
    Atom m_protocols;
    Atom m_ping;
    std::vector<double> m_sent;
    std::vector<double> m_sentCpu;
    std::vector<double> m_answered;
    size_t m_firstOpen = 0;
};

void waitForEvents(int fd, double untilMs)
{
    const double left = untilMs - nowMs();
    if (left <= 0)
        return;
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, int(left) + 1);
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, &o)) {
        std::fprintf(stderr, "usage: stall_probe PID TITLE [--idle-ms N] [--wait-busy-ms N] [--limit-s N]\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "stall_probe: no display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const long pid = std::atol(o.pid.c_str());
    Pinger pinger(display);

    // A first answer shows that the program answers at all.
    bool answered = false;
    for (const double until = nowMs() + 10000; !answered && nowMs() < until;) {
        pinger.target(findWindow(display, pid, o.title));
        pinger.send(mainThreadCpuMs(o.pid));
        waitForEvents(pinger.fd(), nowMs() + 100);
        pinger.read([&](double, double, double) { answered = true; });
    }
    if (!answered) {
        std::fprintf(stderr, "stall_probe: no window of process %ld titled \"%s...\" answered a ping\n", pid,
                     o.title.c_str());
        return 1;
    }

    const double start = nowMs();
    const long rssBefore = statusKb(o.pid, "VmRSS:");
    std::printf("ready\n");
    std::fflush(stdout);

    double longest = 0;
    double longestAt = 0;
    double longestCpu = 0;
    std::vector<std::pair<double, double>> freezes; // start since ready, length
    int over100 = 0;
    const auto noteAnswer = [&](double sentAt, double waited, double cpuAtSend) {
        if (sentAt < start)
            return;
        const double cpu = mainThreadCpuMs(o.pid);
        if (cpu >= 0 && cpuAtSend >= 0)
            longestCpu = std::max(longestCpu, cpu - cpuAtSend);
        if (waited > longest) {
            longest = waited;
            longestAt = sentAt - start;
        }
        if (waited > 100) {
            ++over100;
            // Pings queued behind one freeze answer together: one entry.
            if (freezes.empty() || sentAt - start > freezes.back().first + freezes.back().second)
                freezes.emplace_back(sentAt - start, waited);
        }
    };

    constexpr double kTickMs = 10;
    constexpr double kSliceMs = 100;
    constexpr double kBusyCpuMs = 10; // a slice with more CPU than this is busy
    double sliceStart = start;
    double sliceCpu = mainThreadCpuMs(o.pid);
    double lastBusy = -1;
    bool busy = false;
    bool gone = false;
    double next = start;
    for (;;) {
        const double now = nowMs();
        if (now >= next) {
            pinger.send(mainThreadCpuMs(o.pid));
            next += kTickMs;
            if (next < now)
                next = now + kTickMs;
        }
        pinger.read(noteAnswer);
        if (now - sliceStart >= kSliceMs) {
            const double cpu = mainThreadCpuMs(o.pid);
            if (cpu < 0) {
                gone = true;
                break;
            }
            if (cpu - sliceCpu > kBusyCpuMs) {
                busy = true;
                lastBusy = now;
            }
            sliceStart = now;
            sliceCpu = cpu;
            pinger.target(findWindow(display, pid, o.title));
        }
        const double open = pinger.oldestWait(now);
        if (busy && now - lastBusy >= o.idleMs && open < 50)
            break;
        if (!busy && now - start >= o.waitBusyMs && open < 50)
            break;
        if (now - start >= o.limitMs)
            break;
        waitForEvents(pinger.fd(), next);
    }
    // A freeze still going on at the end counts in full.
    const double end = nowMs();
    if (pinger.oldestWait(end) > longest) {
        longest = pinger.oldestWait(end);
        longestAt = end - longest - start;
    }

    std::printf("idle_ms=%.0f longest_ms=%.0f longest_at=%.0f longest_cpu_ms=%.0f over_100=%d",
                busy ? lastBusy - start : 0.0, longest, longestAt, longestCpu, over100);
    for (const auto& [at, length] : freezes)
        std::printf(" at%.0f:+%.0f", at, length);
    std::printf(" rss_kb_before=%ld rss_kb_after=%ld hwm_kb=%ld busy=%d windows=%d%s\n", rssBefore,
                statusKb(o.pid, "VmRSS:"), statusKb(o.pid, "VmHWM:"), busy ? 1 : 0, pinger.windows(),
                gone ? " gone=1" : "");
    XCloseDisplay(display);
    return gone ? 1 : 0;
}
