/*
 * Registers CDoc for dynamic creation; the class adds only its Frame pointer.
 */
#include "ProjectionDoc.h"

IMPLEMENT_DYNCREATE(CDoc, CDocument)
