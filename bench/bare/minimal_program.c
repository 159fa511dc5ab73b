/* The least a program can be: started, linked with the C library alone, and
   ended. What a headless run's start-up is measured against (process_bench). */
int main(void) { return 0; }
