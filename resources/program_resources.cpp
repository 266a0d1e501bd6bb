/*
 * Gathers the program's resources into one ProgramResources value: the string and dialog tables
 * are fetched at once, the rest handed over as functions to be called later.
 */
#include "resources/resource_tables.h"

ProgramResources ScrivelResources() {
  // The values are matched by position, so their order must follow the members of
  // ProgramResources.
  return {ProgramStringTable(),  ProgramDialogTable(), ProgramMenuResource,   ProgramAcceleratorResource,
          ProgramBitmapResource, ProgramIconResource,  ProgramHelpTopicAnchor};
}
