/* The disk image cache. */
#ifndef GLINTO_IMAGECACHE_DISKCACHE_H
#define GLINTO_IMAGECACHE_DISKCACHE_H

#endif
