# installation rules and package files
