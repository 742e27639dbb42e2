/* The least work a random pick of KLORDECK.DAT needs, to measure play mode
 * against: count the CRs of the file in 64 KiB reads with a vector compare,
 * read it again up to the chosen line, take the name (up to 9 bytes, ended by
 * a blank) and posix_spawn COMSPEC with "/C", "KLOR name /O", and wait for
 * it. No line rules, no DOS blocks, no checks beyond what a pick needs.
 * usage: COMSPEC=/bin/true play_limit   (in the folder of KLORDECK.DAT) */
#include <emmintrin.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;
enum { kBlock = 64 * 1024 };
static unsigned char block[kBlock];

/* The CRs among n bytes: 16 at a time into byte counters (a compare gives
 * -1 for a CR), summed every 255 rounds, before a counter could overflow. */
static long crs_in(const unsigned char *p, long n) {
    const __m128i cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
    long count = 0, i = 0;
    while (i + 16 <= n) {
        __m128i counters = zero;
        for (int round = 0; round < 255 && i + 16 <= n; ++round, i += 16)
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(p + i)), cr));
        const __m128i sums = _mm_sad_epu8(counters, zero);
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
    for (; i < n; ++i) count += p[i] == '\r';
    return count;
}

int main(void) {
    int fd = open("KLORDECK.DAT", O_RDONLY);
    if (fd < 0) return 1;
    long lines = 0, n;
    while ((n = read(fd, block, kBlock)) > 0) lines += crs_in(block, n);
    if (lines < 2) return 0;

    struct timeval now;
    gettimeofday(&now, NULL);
    srand((unsigned)(now.tv_sec ^ now.tv_usec));
    long skip = (long)((double)rand() / ((double)RAND_MAX + 1) * (double)lines); /* CRs before the line */

    /* Again from the start, up to the skip-th CR; the name follows it. */
    lseek(fd, 0, SEEK_SET);
    char name[10];
    int have = 0, started = skip == 0;
    while (have < 9 && (n = read(fd, block, kBlock)) > 0) {
        long i = 0;
        if (!started) {
            long here = crs_in(block, n);
            if (here < skip) { skip -= here; continue; }
            for (; skip > 0; ++i) skip -= block[i] == '\r';
            started = 1;
        }
        if (have == 0 && i < n && block[i] == '\n') ++i;
        for (; i < n && have < 9 && block[i] != '\r' && (have == 0 || block[i] != ' '); ++i) name[have++] = (char)block[i];
        if (i < n) break;
    }
    name[have] = 0;
    close(fd);

    char command[32];
    snprintf(command, sizeof command, "KLOR %s /O", name);
    const char *comspec = getenv("COMSPEC");
    if (!comspec) return 1;
    char *argv[] = {(char *)comspec, "/C", command, NULL};
    pid_t child;
    if (posix_spawn(&child, comspec, NULL, NULL, argv, environ) != 0) return 1;
    int status;
    waitpid(child, &status, 0);
    return 0;
}
