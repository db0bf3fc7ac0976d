#pragma once
// The state of the desktop program that its windows share: which mode the
// user is in and which creation button was pressed last.
namespace volmi {

// The user is placing agents (agent-creation mode).
extern bool creation;
// The user is editing the nest (nest-editing mode).
extern bool nestCreation;
// Control number of the creation button last pressed; 0 for none.
extern int creationMethod;
// Help context of the window the user is in.
extern int helpContextId;

enum class InterfaceMode { simulation, nestEditing, agentCreation };
// The mode that creation and nestCreation give together.
InterfaceMode interfaceMode();

} // namespace volmi
