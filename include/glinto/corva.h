/* The support library: memory, containers, digests, channels, clocks. */
#ifndef GLINTO_CORVA_H
#define GLINTO_CORVA_H

#include <glinto/corva/memory.h>
#include <glinto/corva/log.h>
#include <glinto/corva/array.h>
#include <glinto/corva/hashmap.h>
#include <glinto/corva/digest.h>
#include <glinto/corva/channel.h>
#include <glinto/corva/time.h>

#endif
