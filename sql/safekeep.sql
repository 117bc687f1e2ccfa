-- Safekeep database: what the deployment tools installed (groups of applications,
-- applications, their database files) and the history of the backups and restores
-- of those applications. setupdesk registers, safekeep reads the registrations and
-- writes and purges the history, removaldesk deactivates the files it removes.
--
-- Made at schema level "0003": INFO_VERSION holds VERSION = 0003, so the tools'
-- upgrade finds nothing to do. Like every database of the suite: dialect 1, default
-- character set WIN1252, owned by TORVEL (the runner creates it so).
--
-- Keys: BASE_ID and OP_ID are drawn from their generators by the BEFORE INSERT
-- triggers when the insert gives none.

SET SQL DIALECT 1;

-- GROUPES: a group of applications (the catalogue's group name) and its long name.
CREATE TABLE GROUPES (
    GROUPE        VARCHAR(30) NOT NULL,
    NOMLONG       VARCHAR(80),
    CONSTRAINT PK_GROUPES PRIMARY KEY (GROUPE)
);

-- MODULES: an installed application (its code), its long name and its group.
CREATE TABLE MODULES (
    APPLI         VARCHAR(30) NOT NULL,
    NOMLONG       VARCHAR(80),
    GROUPE        VARCHAR(30) NOT NULL,
    CONSTRAINT PK_MODULES PRIMARY KEY (APPLI)
);

-- BASES: a database file of an application. ETAB is the establishment code the file
-- belongs to (empty when none); CHEMIN the file as the workstations name it;
-- IB_USER the login used for it (empty: the databases' owner TORVEL). IB_PASSWORD is
-- never filled with a password: a login's password lives in the secrets files.
-- USE_WINTMP "O" when the application keeps temporary files beside its data;
-- ACTIF "N" once the file was removed, NULL otherwise.
CREATE TABLE BASES (
    BASE_ID       INTEGER NOT NULL,
    APPLI         VARCHAR(30) NOT NULL,
    ETAB          VARCHAR(8) DEFAULT '',
    CHEMIN        VARCHAR(255) NOT NULL,
    IB_USER       VARCHAR(31),
    IB_PASSWORD   VARCHAR(31),
    USE_WINTMP    CHAR(1),
    ACTIF         CHAR(1),
    CONSTRAINT PK_BASES PRIMARY KEY (BASE_ID)
);

-- HISTORIQUE: one backup (OPERATION "B") or restore ("R") of an application. JOUR is
-- the day, HEURE the time "hh:nn"; MACHINE the workstation's name (folded), UTILISATEUR
-- the login that ran it; ZIP the archive; EMPDEFAUT "O" when the archive was written
-- at the default place.
CREATE TABLE HISTORIQUE (
    OP_ID         INTEGER NOT NULL,
    APPLI         VARCHAR(30) NOT NULL,
    OPERATION     CHAR(1) NOT NULL,
    JOUR          DATE,
    HEURE         VARCHAR(5),
    MACHINE       VARCHAR(64),
    UTILISATEUR   VARCHAR(50),
    ZIP           VARCHAR(255),
    EMPDEFAUT     CHAR(1),
    COMMENT       VARCHAR(255),
    CONSTRAINT PK_HISTORIQUE PRIMARY KEY (OP_ID)
);

-- INFO_VERSION: "VERSION" = the schema level; "SOURCEMDP" = the establishment code
-- of the parameter set last connected.
CREATE TABLE INFO_VERSION (
    INFO          VARCHAR(30) NOT NULL,
    VALEUR        VARCHAR(30),
    CONSTRAINT PK_INFO_VERSION PRIMARY KEY (INFO)
);

CREATE GENERATOR GEN_BASE_ID;
CREATE GENERATOR GEN_OP_ID;

SET TERM ^ ;
CREATE TRIGGER BASES_BI FOR BASES ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.BASE_ID IS NULL) THEN NEW.BASE_ID = GEN_ID(GEN_BASE_ID, 1); END^

CREATE TRIGGER HISTORIQUE_BI FOR HISTORIQUE ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN IF (NEW.OP_ID IS NULL) THEN NEW.OP_ID = GEN_ID(GEN_OP_ID, 1); END^
SET TERM ; ^

INSERT INTO INFO_VERSION (INFO, VALEUR) VALUES ('VERSION', '0003');
COMMIT;

-- The deployment tools manage the server's users from this database: attached with the
-- role RDB$ADMIN, TORVEL (an administrator of the server) may do so.
GRANT RDB$ADMIN TO TORVEL;
COMMIT;
