/* The least work a build of KLORDECK.DAT from a folder's VOC files needs, to
 * measure build mode against: one readdir pass with one fstatat per entry,
 * a sort of the VOC names, the listing written in DIR's layout, read back,
 * the list of padded names written and fsynced as a new file, renamed over
 * KLORDECK.DAT, and the listing deleted. No DOS names, no blocks, no checks
 * beyond what the build needs.
 * usage: build_limit   (in the folder of the VOC files) */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

struct entry {
    char base[9];
    long long size;
    time_t mtime;
};

static int by_name(const void *a, const void *b) { return strcmp(((const struct entry *)a)->base, ((const struct entry *)b)->base); }

/* v right-aligned in width places, padded with pad. */
static void put_number(char *to, unsigned long long v, int width, char pad) {
    for (int i = width - 1; i >= 0; --i, v /= 10) to[i] = i == width - 1 || v ? (char)('0' + v % 10) : pad;
}

static char *grow(char *buffer, size_t *capacity, size_t need) {
    if (need > *capacity) buffer = realloc(buffer, *capacity = 2 * need);
    return buffer;
}

int main(void) {
    DIR *folder = opendir(".");
    if (!folder) return 1;
    struct entry *entries = NULL;
    size_t count = 0, room = 0;
    for (struct dirent *e; (e = readdir(folder));) {
        struct stat st;
        if (fstatat(dirfd(folder), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const char *dot = strrchr(e->d_name, '.');
        if (!S_ISREG(st.st_mode) || !dot || dot - e->d_name > 8 || dot == e->d_name || strcasecmp(dot, ".VOC")) continue;
        if (count == room) entries = realloc(entries, (room = room ? 2 * room : 1024) * sizeof *entries);
        struct entry *x = &entries[count++];
        memcpy(x->base, e->d_name, (size_t)(dot - e->d_name));
        x->base[dot - e->d_name] = 0;
        x->size = st.st_size;
        x->mtime = st.st_mtime;
    }
    closedir(folder);
    qsort(entries, count, sizeof *entries, by_name);

    /* The listing, a line for each file as DIR lays it out, the local time
     * worked out once for the files changed in the same second. */
    size_t capacity = 4096, used = 0;
    char *text = malloc(capacity);
    used += (size_t)sprintf(text, "\r\n Directory of C:\\\r\n\r\n");
    time_t known = -1;
    struct tm t = {0};
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].mtime != known) {
            known = entries[i].mtime;
            localtime_r(&known, &t);
        }
        text = grow(text, &capacity, used + 64);
        char *at = text + used;
        memset(at, ' ', 40);
        memcpy(at, entries[i].base, strlen(entries[i].base));
        memcpy(at + 9, "VOC", 3);
        put_number(at + 13, (unsigned long long)entries[i].size, 9, ' ');
        put_number(at + 23, (unsigned)t.tm_mon + 1, 2, '0');
        at[25] = '-';
        put_number(at + 26, (unsigned)t.tm_mday, 2, '0');
        at[28] = '-';
        put_number(at + 29, (unsigned)t.tm_year % 100, 2, '0');
        put_number(at + 33, (unsigned)(t.tm_hour + 11) % 12 + 1, 2, ' ');
        at[35] = ':';
        put_number(at + 36, (unsigned)t.tm_min, 2, '0');
        at[38] = t.tm_hour < 12 ? 'a' : 'p';
        memcpy(at + 39, "\r\n", 2);
        used += 41;
    }
    used += (size_t)sprintf(text + used, "%9zu File(s)\r\n", count);
    int fd = open("TEMP.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, text, used) != (ssize_t)used || close(fd) != 0) return 1;

    /* Read back; a padded name for each line with VOC in columns 10 to 12. */
    fd = open("TEMP.DAT", O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return 1;
    char *listing = malloc((size_t)st.st_size + 1);
    if (read(fd, listing, (size_t)st.st_size) != st.st_size) return 1;
    close(fd);
    listing[st.st_size] = 0;
    char *list = malloc(count * 10 + 1);
    size_t list_used = 0;
    for (char *line = listing, *end; *line; line = end + (*end == '\r') + (end[*end == '\r'] == '\n')) {
        end = line + strcspn(line, "\r");
        if (end - line >= 12 && memcmp(line + 9, "VOC", 3) == 0) {
            memcpy(list + list_used, line, 8);
            memcpy(list + list_used + 8, "\r\n", 2);
            list_used += 10;
        }
        if (!*end) break;
    }
    fd = open("KLORDECK.NEW", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, list, list_used) != (ssize_t)list_used || fsync(fd) != 0 || close(fd) != 0) return 1;
    if (rename("KLORDECK.NEW", "KLORDECK.DAT") != 0 || unlink("TEMP.DAT") != 0) return 1;
    return 0;
}
