/* The data model: typed, reference-counted model objects and their reply parsers. */
#ifndef GLINTO_MODEL_H
#define GLINTO_MODEL_H

#endif
