/* Stand-in for liblog: each line on stderr as logcat's brief format shows it
   ("I/tag: text"), so a test reads what a device would log. */
#include <android/log.h>
#include <stdarg.h>
#include <stdio.h>

int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    static const char kLevels[] = "??VDIWEFS";
    char level = prio >= 0 && prio <= ANDROID_LOG_SILENT ? kLevels[prio] : '?';
    va_list args;
    va_start(args, fmt);
    fprintf(stderr, "%c/%s: ", level, tag ? tag : "");
    int n = vfprintf(stderr, fmt, args);
    fputc('\n', stderr);
    va_end(args);
    return n;
}
