/* The image caches: memory, then a directory on disk, in front of the photo pool. */
#ifndef GLINTO_IMAGECACHE_H
#define GLINTO_IMAGECACHE_H

#include <glinto/http.h>
#include <glinto/imagecache/cachelist.h>
#include <glinto/imagecache/memorycache.h>
#include <glinto/imagecache/diskcache.h>

#endif
