#pragma once

class ServerScope;

// A helper Beta's header and Gamma include: its call counts for both.
void lookUp(const ServerScope& scope);
