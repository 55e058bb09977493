/* Stand-in for libandroid: the host calls nothing of it yet, but links it as
   the device build does, so the link line is the device's. */
int ba_android_standin(void) { return 0; }
