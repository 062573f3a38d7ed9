// startup-probe: launches a GUI command on the current X display and times,
// from the launch:
//   map     the first top-level window of at least 200x200 mapped
//   paint   the window's content below the menu bar showing at least N
//           distinct colours on an 8 px grid (a toolbar, not a flat fill)
//   capture the capture tool started: the stamp file (-f) holds the wall-clock
//           nanoseconds at which the stub tool ran
//   picked  the tool ended: the file -e holds when the stub was done
//   framed  after the capture, the window shows at least 2% of its pixels in
//           the marker colour (-m RRGGBB) that the stub's image carries;
//           while waiting, Return is pressed every 100 ms, which answers the
//           page's question about a tall image
// and how often the window was mapped (once when it appears with its picture).
// then sums the PSS of the command's whole process tree, per process name.
// With -r N it then starts the command again N times with --capture (a second
// instance hands the capture to the running one) and prints the tree's PSS
// after each capture has come back and settled: what a session keeps; and
// for each, how long from that start to the tool's (the window shown).
// Without -f only map and paint are timed (a command that is not ours).
// The screen must hold nothing else: without a compositor a new window reads
// as whatever lies beneath it until it paints.
// Build: cc -O2 -o startup-probe startup-probe.c -lX11 -lXtst
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double mono_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
static double wall_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
static int ignore_x_errors(Display *d, XErrorEvent *e) {
  (void)d;
  (void)e;
  return 0;
}

// Distinct colours on an 8 px grid below the top 40 px (the menu bar).
static int distinct_colours(Display *d, Window w, int W, int H) {
  if (H <= 60 || W <= 20) return 0;
  XImage *im = XGetImage(d, w, 0, 40, W, H - 40, AllPlanes, ZPixmap);
  if (!im) return 0;
  unsigned long seen[64];
  int n = 0;
  for (int y = 0; y < H - 40 && n < 64; y += 8)
    for (int x = 0; x < W && n < 64; x += 8) {
      unsigned long p = XGetPixel(im, x, y) & 0xffffff;
      int k = 0;
      while (k < n && seen[k] != p) k++;
      if (k == n) seen[n++] = p;
    }
  XDestroyImage(im);
  return n;
}

// Share (in per mille) of grid samples that are within a few steps of `rgb`.
static int marker_share(Display *d, Window w, int W, int H, unsigned long rgb) {
  if (H <= 60 || W <= 20) return 0;
  XImage *im = XGetImage(d, w, 0, 0, W, H, AllPlanes, ZPixmap);
  if (!im) return 0;
  int hits = 0, all = 0;
  for (int y = 0; y < H; y += 8)
    for (int x = 0; x < W; x += 8) {
      unsigned long p = XGetPixel(im, x, y);
      int dr = abs((int)((p >> 16) & 255) - (int)((rgb >> 16) & 255));
      int dg = abs((int)((p >> 8) & 255) - (int)((rgb >> 8) & 255));
      int db = abs((int)(p & 255) - (int)(rgb & 255));
      all++;
      if (dr < 6 && dg < 6 && db < 6) hits++;
    }
  XDestroyImage(im);
  return all ? hits * 1000 / all : 0;
}

// PSS shares the pages of libraries among every process that maps them, so
// it drops while other programs with the same libraries run; the private
// pages (USS) are this process's alone and do not.
static long pss_kb(int pid, long *uss) {
  char p[64];
  snprintf(p, sizeof p, "/proc/%d/smaps_rollup", pid);
  FILE *f = fopen(p, "r");
  if (!f) return 0;
  char line[256];
  long v = 0;
  while (fgets(line, sizeof line, f)) {
    if (!strncmp(line, "Pss:", 4)) v = strtol(line + 4, NULL, 10);
    else if (!strncmp(line, "Private_Clean:", 14)) *uss += strtol(line + 14, NULL, 10);
    else if (!strncmp(line, "Private_Dirty:", 14)) *uss += strtol(line + 14, NULL, 10);
  }
  fclose(f);
  return v;
}
static int ppid_of(int pid, char *name, size_t name_size) {
  char p[64], b[1024];
  snprintf(p, sizeof p, "/proc/%d/stat", pid);
  FILE *f = fopen(p, "r");
  if (!f) return -1;
  int pp = -1;
  if (fgets(b, sizeof b, f)) {
    char *open = strchr(b, '('), *close = strrchr(b, ')');
    if (open && close && close > open) snprintf(name, name_size, "%.*s", (int)(close - open - 1), open + 1);
    if (close) sscanf(close + 2, "%*c %d", &pp);
  }
  fclose(f);
  return pp;
}

// Prints "pss_<name>=kB" per process of the tree under root; returns the sum
// (and that of the private pages in *uss).
static long tree_pss(int root, int *count, long *uss, char *detail, size_t detail_size) {
  enum { MAX = 4096 };
  static int pids[MAX], parents[MAX], in[MAX];
  static char names[MAX][32];
  int n = 0;
  DIR *dd = opendir("/proc");
  struct dirent *e;
  while ((e = readdir(dd)) && n < MAX) {
    int p = atoi(e->d_name);
    if (p > 0) {
      pids[n] = p;
      names[n][0] = 0;
      parents[n] = ppid_of(p, names[n], sizeof names[n]);
      in[n] = 0;
      n++;
    }
  }
  closedir(dd);
  long total = 0;
  size_t used = 0;
  detail[0] = 0;
  *count = 0;
  *uss = 0;
  for (int changed = 1; changed;) {
    changed = 0;
    for (int i = 0; i < n; i++)
      if (!in[i]) {
        int ok = pids[i] == root;
        for (int j = 0; !ok && j < n; j++)
          if (in[j] && pids[j] == parents[i]) ok = 1;
        if (ok) {
          in[i] = 1;
          changed = 1;
          long kb = pss_kb(pids[i], uss);
          total += kb;
          (*count)++;
          if (used < detail_size)
            used += snprintf(detail + used, detail_size - used, " pss_%s=%ld", names[i], kb);
        }
      }
  }
  return total;
}

static double stamp_ms(const char *path) {
  FILE *f = fopen(path, "r");
  if (!f) return -1;
  long long ns = 0;
  int ok = fscanf(f, "%lld", &ns) == 1;
  fclose(f);
  return ok && ns > 0 ? ns / 1e6 : -1;
}

int main(int argc, char **argv) {
  int want = 8, repeats = 0, opt;
  double timeout = 30000, settle = 1500;
  const char *stamp = NULL, *end_stamp = NULL;
  unsigned long marker = 0xe0109a;
  while ((opt = getopt(argc, argv, "c:t:s:f:e:m:r:")) != -1) {
    if (opt == 'c') want = atoi(optarg);
    else if (opt == 't') timeout = atof(optarg);
    else if (opt == 's') settle = atof(optarg);
    else if (opt == 'f') stamp = optarg;
    else if (opt == 'e') end_stamp = optarg;
    else if (opt == 'm') marker = strtoul(optarg, NULL, 16);
    else if (opt == 'r') repeats = atoi(optarg);
  }
  if (optind >= argc) {
    fprintf(stderr, "usage: startup-probe [-c colours] [-t ms] [-s settle_ms] [-f stamp -m RRGGBB] -- cmd...\n");
    return 2;
  }
  Display *d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "no display\n");
    return 1;
  }
  XSetErrorHandler(ignore_x_errors);
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const KeyCode enter = XKeysymToKeycode(d, XK_Return);

  double t0 = mono_ms(), wall0 = wall_ms();
  pid_t child = fork();
  if (child == 0) {
    close(ConnectionNumber(d));
    setpgid(0, 0);
    execvp(argv[optind], argv + optind);
    _exit(127);
  }
  double t_map = -1, t_paint = -1, t_capture = -1, t_picked = -1, t_remap = -1, t_framed = -1, last_check = -1,
         last_key = -1;
  Window target = 0;
  int W = 0, H = 0, colours = 0, maps = 0;
  for (;;) {
    double t = mono_ms() - t0;
    if (t > timeout) break;
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type == MapNotify) {
        XWindowAttributes wa;
        if (!target && XGetWindowAttributes(d, ev.xmap.window, &wa) && wa.width >= 200 && wa.height >= 200) {
          target = ev.xmap.window;
          W = wa.width;
          H = wa.height;
          t_map = mono_ms() - t0;
          XSelectInput(d, target, StructureNotifyMask);
        }
        if (ev.xmap.window == target && ++maps == 2 && t_remap < 0) t_remap = mono_ms() - t0;
      } else if (ev.type == ConfigureNotify && ev.xconfigure.window == target) {
        W = ev.xconfigure.width;
        H = ev.xconfigure.height;
      }
    }
    if (stamp && t_capture < 0) {
      double at = stamp_ms(stamp);
      if (at > 0) t_capture = at - wall0;
    }
    if (end_stamp && t_picked < 0) {
      double at = stamp_ms(end_stamp);
      if (at > 0) t_picked = at - wall0;
    }
    if (target && t - last_check >= 4) {
      last_check = t;
      if (t_paint < 0 && maps == 1) {
        colours = distinct_colours(d, target, W, H);
        if (colours >= want) t_paint = mono_ms() - t0;
      }
      // Whether the window went away for the capture and came back, or
      // first appears after it: the picture is looked for once the tool ran.
      if (stamp && t_capture >= 0 && t_framed < 0) {
        if (marker_share(d, target, W, H, marker) >= 20) t_framed = mono_ms() - t0;
        else if (t - last_key >= 100) {
          last_key = t;
          XTestFakeKeyEvent(d, enter, True, 0);
          XTestFakeKeyEvent(d, enter, False, 0);
          XFlush(d);
        }
      }
    }
    double done_at = stamp ? t_framed : t_paint;
    if (done_at >= 0 && t - done_at >= settle) break;
    struct pollfd pf = {ConnectionNumber(d), POLLIN, 0};
    poll(&pf, 1, 2);
  }
  int nproc = 0;
  long uss = 0;
  char detail[4096];
  long pss = tree_pss(child, &nproc, &uss, detail, sizeof detail);
  printf("map_ms=%.0f paint_ms=%.0f capture_ms=%.0f picked_ms=%.0f remap_ms=%.0f framed_ms=%.0f maps=%d pss_kB=%ld "
         "uss_kB=%ld procs=%d%s\n",
         t_map, t_paint, t_capture, t_picked, t_remap, t_framed, maps, pss, uss, nproc, detail);
  if (stamp && t_framed >= 0 && repeats > 0) {
    printf("session_pss_kB=%ld", pss);
    long session_uss[64];
    double tool_after[64];
    session_uss[0] = uss;
    for (int r = 0; r < repeats; r++) {
      unlink(stamp);
      const int maps_before = maps;
      pid_t again = fork();
      if (again == 0) {
        close(ConnectionNumber(d));
        char **args = calloc((size_t)(argc - optind + 2), sizeof *args);
        int k = 0;
        for (int i = optind; i < argc; i++) args[k++] = argv[i];
        args[k++] = "--capture";
        execvp(args[0], args);
        _exit(127);
      }
      const double asked_wall = wall_ms();
      waitpid(again, NULL, 0);
      const double began = mono_ms();
      double back = -1, key = -1, tool = -1;
      while (mono_ms() - began < 15000) {
        if (tool < 0) {
          double at = stamp_ms(stamp);
          if (at > 0) tool = at - asked_wall;
        }
        while (XPending(d)) {
          XEvent ev;
          XNextEvent(d, &ev);
          if (ev.type == MapNotify && ev.xmap.window == target) maps++;
        }
        const double t = mono_ms();
        if (maps > maps_before && back < 0) back = t;
        if (back >= 0 && t - key >= 100 && t - back < 1000) {
          key = t;
          XTestFakeKeyEvent(d, enter, True, 0);
          XTestFakeKeyEvent(d, enter, False, 0);
          XFlush(d);
        }
        if (back >= 0 && t - back >= settle + 1000) break;
        struct pollfd pf = {ConnectionNumber(d), POLLIN, 0};
        poll(&pf, 1, 10);
      }
      printf(" %ld", tree_pss(child, &nproc, &uss, detail, sizeof detail));
      if (r + 1 < 64) session_uss[r + 1] = uss;
      if (r < 64) tool_after[r] = tool;
    }
    printf("\nsession_uss_kB=");
    for (int r = 0; r <= repeats && r < 64; r++) printf("%s%ld", r ? " " : "", session_uss[r]);
    printf("\nrecapture_tool_ms=");
    for (int r = 0; r < repeats && r < 64; r++) printf("%s%.0f", r ? " " : "", tool_after[r]);
    printf("\n");
  }
  kill(-child, SIGTERM);
  usleep(300000);
  kill(-child, SIGKILL);
  waitpid(child, NULL, 0);
  return (stamp ? t_framed : t_paint) >= 0 ? 0 : 1;
}
