/*
 * A pad that exists only in the test: an Xbox 360 pad as Linux's joystick
 * interface shows it (/dev/input/js0, eight axes, eleven buttons), or with
 * --generic a plain USB pad of another layout (six axes, the right stick on
 * the joystick interface's axes 2 and 3, twelve buttons, the triggers among
 * them), made with umockdev and played by the test through a named pipe.
 *
 *   umockdev-wrapper pad_fixture CONTROL_PIPE [--plugged] [--generic] -- GAME [ARGUMENTS...]
 *
 * The fixture makes a umockdev test bed (a /sys, udev and /dev of its own),
 * answers the joystick ioctls on the pad's node and hands out js_events to
 * every reader: first the JS_EVENT_INIT burst of the pad's whole state on
 * each open, then one event for each axis or button that changed. It starts
 * GAME as its child, inside the test bed, and ends with the child's status.
 * With --plugged the pad is there before the game starts; otherwise it comes
 * with "plug". Each time a reader has had the opening burst the fixture says
 * so on stderr ("the pad's state was read"), and each time a reader has had
 * a button's change ("button 7 1 was read"). Lines the test writes to CONTROL_PIPE:
 *   plug              the pad is plugged in (udev's "add")
 *   unplug            it is pulled out: reads fail with ENODEV, udev "remove"
 *   axis N VALUE      joystick axis N to VALUE (-32767 to 32767)
 *   button N 0|1      button N let go or held
 */
#include <umockdev.h>

#include <glib-unix.h>

#include <errno.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/joystick.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

enum { mostAxes = 8, mostButtons = 12, mostItems = mostAxes + mostButtons };

/* What the joystick interface tells of a pad: its name, its axes (in the
 * order it numbers them, as the ABS codes they stand for) and buttons, and
 * the axes that rest at the far negative end (triggers; -1 for none). */
struct Layout {
    const char *name;
    const char *vendor;
    const char *model;
    int axes;
    int buttons;
    unsigned char map[mostAxes];
    int triggers[2];
};
static const struct Layout xbox360 = {"Microsoft X-Box 360 pad", "045e", "028e", 8, 11,
                                      {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ, ABS_HAT0X, ABS_HAT0Y}, {2, 5}};
/* A plain USB pad: the right stick on Z and RZ, the triggers buttons 6 and 7. */
static const struct Layout generic = {"Generic USB Joystick", "0079", "0006", 6, 12,
                                      {ABS_X, ABS_Y, ABS_Z, ABS_RZ, ABS_HAT0X, ABS_HAT0Y}, {-1, -1}};
static const struct Layout *layout = &xbox360;

/* The pad's items: its axes, then its buttons. */
static int itemCount(void)
{
    return layout->axes + layout->buttons;
}

static const char padNode[] = "/dev/input/js0";
static const char padSysPath[] = "/sys/devices/virtual/input/input7/js0";
static const char padRecord[] = "P: /devices/virtual/input/input7/js0\n"
                                "N: input/js0\n"
                                "E: SUBSYSTEM=input\n"
                                "E: DEVNAME=/dev/input/js0\n"
                                "E: ID_INPUT=1\n"
                                "E: ID_INPUT_JOYSTICK=1\n"
                                "E: ID_VENDOR_ID=%s\n"
                                "E: ID_MODEL_ID=%s\n";

/* The pad as it is now, item by item. */
struct Pad {
    gboolean plugged;
    gint16 items[mostItems];
};

/* What one reader (one open of the node) has been told so far. */
struct Reader {
    int initSent; /* items of the opening burst handed out */
    gint16 told[mostItems];
};

static GMutex lock;
static struct Pad pad;
static GHashTable *readers; /* UMockdevIoctlClient* -> struct Reader* */
static UMockdevTestbed *testbed;
static GMainLoop *loop;
static pid_t child;
static int childStatus = 1;
static GString *pending;
static gboolean added; /* the device is in the test bed */

static void resetPad(void)
{
    memset(pad.items, 0, sizeof pad.items);
    for (int i = 0; i < 2; ++i)
        if (layout->triggers[i] >= 0)
            pad.items[layout->triggers[i]] = -32767;
}

static struct Reader *readerOf(UMockdevIoctlClient *client)
{
    struct Reader *reader = g_hash_table_lookup(readers, client);
    if (reader == NULL) {
        reader = g_new0(struct Reader, 1);
        g_hash_table_insert(readers, client, reader);
    }
    return reader;
}

static struct js_event eventFor(int item, gboolean opening)
{
    struct js_event event;
    event.time = (guint32)(g_get_monotonic_time() / 1000);
    event.value = pad.items[item];
    const gboolean axis = item < layout->axes;
    event.type = (unsigned char)((axis ? JS_EVENT_AXIS : JS_EVENT_BUTTON) | (opening ? JS_EVENT_INIT : 0));
    event.number = (unsigned char)(axis ? item : item - layout->axes);
    return event;
}

/* The next event this reader has not been told, if any. */
static gboolean nextEvent(struct Reader *reader, struct js_event *event)
{
    if (reader->initSent < itemCount()) {
        /* Buttons first, as the kernel sends them. */
        const int item = (reader->initSent + layout->axes) % itemCount();
        *event = eventFor(item, TRUE);
        reader->told[item] = pad.items[item];
        reader->initSent += 1;
        /* The test waits for this line to know the game has the pad. */
        if (reader->initSent == itemCount())
            fprintf(stderr, "pad_fixture: the pad's state was read\n");
        return TRUE;
    }
    for (int item = 0; item < itemCount(); ++item)
        if (reader->told[item] != pad.items[item]) {
            *event = eventFor(item, FALSE);
            reader->told[item] = pad.items[item];
            /* So that the test lets a button go only once its press was read. */
            if (item >= layout->axes)
                fprintf(stderr, "pad_fixture: button %d %d was read\n", item - layout->axes, pad.items[item]);
            return TRUE;
        }
    return FALSE;
}

static gboolean onRead(UMockdevIoctlBase *handler, UMockdevIoctlClient *client, gpointer data)
{
    (void)handler;
    (void)data;
    UMockdevIoctlData *buffer = umockdev_ioctl_client_get_arg(client);
    g_mutex_lock(&lock);
    struct js_event event;
    if (!pad.plugged)
        umockdev_ioctl_client_complete(client, -1, ENODEV);
    else if ((size_t)buffer->data_len < sizeof event || !nextEvent(readerOf(client), &event))
        umockdev_ioctl_client_complete(client, -1, EAGAIN);
    else {
        umockdev_ioctl_data_update(buffer, 0, (guint8 *)&event, sizeof event);
        umockdev_ioctl_client_complete(client, sizeof event, 0);
    }
    g_mutex_unlock(&lock);
    return TRUE;
}

/* Copies size bytes into the memory the ioctl's argument points to. */
static void answer(UMockdevIoctlClient *client, const void *bytes, size_t size, size_t room, glong result)
{
    UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
    UMockdevIoctlData *target = umockdev_ioctl_data_resolve(arg, 0, room, NULL);
    if (target == NULL) {
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    memset(target->data, 0, room);
    memcpy(target->data, bytes, size < room ? size : room);
    umockdev_ioctl_client_complete(client, result, 0);
    g_object_unref(target);
}

static gboolean onIoctl(UMockdevIoctlBase *handler, UMockdevIoctlClient *client, gpointer data)
{
    (void)handler;
    (void)data;
    const gulong request = umockdev_ioctl_client_get_request(client);
    if (_IOC_TYPE(request) != 'j')
        return FALSE;
    g_mutex_lock(&lock);
    const gboolean plugged = pad.plugged;
    g_mutex_unlock(&lock);
    if (!plugged) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return TRUE;
    }
    const size_t room = _IOC_SIZE(request);
    const unsigned char axes = (unsigned char)layout->axes;
    const unsigned char buttons = (unsigned char)layout->buttons;
    const guint32 version = JS_VERSION;
    unsigned char map[ABS_CNT] = {0};
    memcpy(map, layout->map, (size_t)layout->axes);
    switch (_IOC_NR(request)) {
    case _IOC_NR(JSIOCGVERSION): answer(client, &version, sizeof version, room, 0); break;
    case _IOC_NR(JSIOCGAXES): answer(client, &axes, 1, room, 0); break;
    case _IOC_NR(JSIOCGBUTTONS): answer(client, &buttons, 1, room, 0); break;
    case _IOC_NR(JSIOCGNAME(0)):
        answer(client, layout->name, strlen(layout->name) + 1, room, (glong)strlen(layout->name) + 1);
        break;
    case _IOC_NR(JSIOCGAXMAP): answer(client, map, sizeof map, room, 0); break;
    default: umockdev_ioctl_client_complete(client, -1, EINVAL); break;
    }
    return TRUE;
}

static void plug(void)
{
    GError *error = NULL;
    g_mutex_lock(&lock);
    const gboolean already = pad.plugged;
    pad.plugged = TRUE;
    g_hash_table_remove_all(readers);
    g_mutex_unlock(&lock);
    if (already)
        return;
    if (added) {
        umockdev_testbed_uevent(testbed, padSysPath, "add");
        return;
    }
    gchar *record = g_strdup_printf(padRecord, layout->vendor, layout->model);
    if (!umockdev_testbed_add_from_string(testbed, record, &error)) {
        fprintf(stderr, "pad_fixture: the pad cannot be added: %s\n", error->message);
        exit(1);
    }
    g_free(record);
    added = TRUE;
}

/* udev hears of it first, then reads fail: SFML, which sees the failure,
 * finds the pad gone from udev's list and does not open it again. The
 * device stays in the test bed (umockdev makes a node only once), as a
 * driver's does between a pad's visits. */
static void unplug(void)
{
    g_mutex_lock(&lock);
    const gboolean was = pad.plugged;
    g_mutex_unlock(&lock);
    if (!was)
        return;
    umockdev_testbed_uevent(testbed, padSysPath, "remove");
    g_mutex_lock(&lock);
    pad.plugged = FALSE;
    resetPad();
    g_mutex_unlock(&lock);
}

static void command(const char *line)
{
    int number = 0;
    int value = 0;
    if (strcmp(line, "plug") == 0)
        plug();
    else if (strcmp(line, "unplug") == 0)
        unplug();
    else if (sscanf(line, "axis %d %d", &number, &value) == 2 && number >= 0 && number < layout->axes &&
             value >= -32767 && value <= 32767) {
        g_mutex_lock(&lock);
        pad.items[number] = (gint16)value;
        g_mutex_unlock(&lock);
    } else if (sscanf(line, "button %d %d", &number, &value) == 2 && number >= 0 && number < layout->buttons &&
               (value == 0 || value == 1)) {
        g_mutex_lock(&lock);
        pad.items[layout->axes + number] = (gint16)value;
        g_mutex_unlock(&lock);
    } else if (line[0] != '\0')
        fprintf(stderr, "pad_fixture: unknown command '%s'\n", line);
}

static gboolean onControl(gint fd, GIOCondition condition, gpointer data)
{
    (void)condition;
    (void)data;
    char bytes[256];
    ssize_t got;
    while ((got = read(fd, bytes, sizeof bytes)) > 0)
        g_string_append_len(pending, bytes, got);
    char *end;
    while ((end = strchr(pending->str, '\n')) != NULL) {
        *end = '\0';
        command(pending->str);
        g_string_erase(pending, 0, end - pending->str + 1);
    }
    return G_SOURCE_CONTINUE;
}

static void onChildExit(GPid pid, gint status, gpointer data)
{
    (void)pid;
    (void)data;
    childStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    child = 0;
    g_main_loop_quit(loop);
}

/* The test's signals go to the game, which ends as it ends on them. */
static gboolean forward(gpointer signal)
{
    if (child > 0)
        kill(child, GPOINTER_TO_INT(signal));
    return G_SOURCE_CONTINUE;
}

static pid_t startGame(char **argv)
{
    const pid_t pid = fork();
    if (pid == 0) {
        /* The game goes with the fixture, even when the fixture is killed. */
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execvp(argv[0], argv);
        fprintf(stderr, "pad_fixture: cannot start %s: %s\n", argv[0], strerror(errno));
        _exit(127);
    }
    return pid;
}

int main(int argc, char **argv)
{
    gboolean plugged = FALSE;
    int at = 2;
    for (; argc > at && strcmp(argv[at], "--") != 0; ++at)
        if (strcmp(argv[at], "--plugged") == 0)
            plugged = TRUE;
        else if (strcmp(argv[at], "--generic") == 0)
            layout = &generic;
        else
            break;
    if (argc < at + 2 || strcmp(argv[at], "--") != 0) {
        fprintf(stderr, "usage: umockdev-wrapper pad_fixture CONTROL_PIPE [--plugged] [--generic] -- GAME [ARGUMENTS...]\n");
        return 2;
    }
    const int control = open(argv[1], O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (control < 0) {
        fprintf(stderr, "pad_fixture: cannot open %s: %s\n", argv[1], strerror(errno));
        return 2;
    }
    testbed = umockdev_testbed_new();
    if (!umockdev_in_mock_environment()) {
        fprintf(stderr, "pad_fixture: not in a umockdev test bed: run it under umockdev-wrapper\n");
        return 2;
    }
    readers = g_hash_table_new_full(g_direct_hash, g_direct_equal, NULL, g_free);
    pending = g_string_new(NULL);
    resetPad();
    UMockdevIoctlBase *handler = umockdev_ioctl_base_new();
    g_signal_connect(handler, "handle-ioctl", G_CALLBACK(onIoctl), NULL);
    g_signal_connect(handler, "handle-read", G_CALLBACK(onRead), NULL);
    GError *error = NULL;
    if (!umockdev_testbed_attach_ioctl(testbed, padNode, handler, &error)) {
        fprintf(stderr, "pad_fixture: cannot emulate %s: %s\n", padNode, error->message);
        return 2;
    }
    if (plugged)
        plug();
    loop = g_main_loop_new(NULL, FALSE);
    g_unix_fd_add(control, G_IO_IN, onControl, NULL);
    g_unix_signal_add(SIGTERM, forward, GINT_TO_POINTER(SIGTERM));
    g_unix_signal_add(SIGINT, forward, GINT_TO_POINTER(SIGINT));
    g_unix_signal_add(SIGHUP, forward, GINT_TO_POINTER(SIGHUP));
    child = startGame(argv + at + 1);
    if (child < 0) {
        fprintf(stderr, "pad_fixture: cannot fork: %s\n", strerror(errno));
        return 2;
    }
    g_child_watch_add(child, onChildExit, NULL);
    g_main_loop_run(loop);
    return childStatus;
}
