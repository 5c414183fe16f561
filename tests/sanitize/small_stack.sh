# Runs a test program on the stack a Windows program's main thread has: 1 MB.
ulimit -s 1024 && exec "$@"
