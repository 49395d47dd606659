/* The support library: memory, containers, digests, channels, clocks. */
#ifndef GLINTO_SUPPORT_H
#define GLINTO_SUPPORT_H

#include <glinto/support/memory.h>
#include <glinto/support/log.h>
#include <glinto/support/array.h>
#include <glinto/support/hashmap.h>
#include <glinto/support/digest.h>
#include <glinto/support/channel.h>
#include <glinto/support/time.h>
#include <glinto/support/version.h>

#endif
