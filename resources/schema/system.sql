-- System database (db.mdb): the registry of account sets and the work tables
-- that batch operations empty and refill; shared by every account set of the program folder.

-- Password record written by the data layer.
CREATE TABLE dbinfo (
    name  TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

-- Registry of account sets. filepath is the folder with a trailing separator, or ".\".
CREATE TABLE zt (
    name     TEXT NOT NULL CHECK (length(name) <= 50),
    filename TEXT CHECK (length(filename) <= 255),
    memo     TEXT,
    filepath TEXT CHECK (length(filepath) <= 255)
);
CREATE UNIQUE INDEX zt_name ON zt (name);
CREATE INDEX zt_file ON zt (filename, filepath);

-- Copy of the employees who have not left, made afresh when a batch window opens.
-- xh is always NULL and cannot be written: inserts name three columns (or give three
-- values), while "select * from zgb" yields four, matching xzzgb column for column, so
-- "insert into xzzgb select * from zgb" lets xzzgb number the copied rows itself.
CREATE TABLE zgb (
    bh   TEXT CHECK (length(bh) <= 15),
    xm   TEXT CHECK (length(xm) <= 8),
    cjdm TEXT CHECK (length(cjdm) <= 3),
    xh   INTEGER GENERATED ALWAYS AS (NULL) VIRTUAL
);
CREATE INDEX zgb_bh ON zgb (bh);
CREATE INDEX zgb_cjdm ON zgb (cjdm);

-- Employees selected for a batch operation; xh grows in insertion order, so
-- "order by cjdm,xh,xm" lists each workshop's employees in the order they were chosen.
CREATE TABLE xzzgb (
    bh   TEXT CHECK (length(bh) <= 15),
    xm   TEXT CHECK (length(xm) <= 8),
    cjdm TEXT CHECK (length(cjdm) <= 3),
    xh   INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX xzzgb_bh ON xzzgb (bh);
CREATE INDEX xzzgb_cjdm ON xzzgb (cjdm);

-- Wage budget of the last budget run.
CREATE TABLE gzb (
    bh   TEXT CHECK (length(bh) <= 15),
    xm   TEXT CHECK (length(xm) <= 8),
    cjdm TEXT CHECK (length(cjdm) <= 3),
    jjgz REAL,
    jsgz REAL,
    kkjb REAL
);
CREATE INDEX gzb_bh ON gzb (bh);

-- Wages per workshop of the last workshop statistic.
CREATE TABLE cjgz (
    车间代码 TEXT CHECK (length(车间代码) <= 50),
    车间名称 TEXT CHECK (length(车间名称) <= 50),
    计件工资 REAL,
    计时工资 REAL,
    扣款加班 REAL
);

-- Plan lines and processes whose entered quantity exceeds the planned one (last review).
CREATE TABLE errorworkplan (
    WorkPlanID TEXT CHECK (length(WorkPlanID) <= 20),
    pmdm       TEXT CHECK (length(pmdm) <= 20),
    gxdm       TEXT CHECK (length(gxdm) <= 30),
    gxmc       TEXT CHECK (length(gxmc) <= 50),
    jhsl       REAL,
    lrsl       REAL,
    pm         TEXT CHECK (length(pm) <= 50)
);

-- Employees of zgb not yet selected. The subquery skips NULL numbers, which would
-- otherwise make every "not in" unknown and empty the list.
CREATE VIEW v_wxzzgb AS
SELECT bh, xm, cjdm
FROM zgb
WHERE bh NOT IN (SELECT bh FROM xzzgb WHERE bh IS NOT NULL);

CREATE VIEW v_gzb AS
SELECT bh, xm, cjdm,
       jjgz AS 计件工资,
       jsgz AS 计时工资,
       kkjb AS 扣款加班,
       round(coalesce(jjgz, 0) + coalesce(jsgz, 0) + coalesce(kkjb, 0), 4) AS 合计
FROM gzb;

CREATE VIEW v_cjgz AS
SELECT 车间代码, 车间名称, 计件工资, 计时工资, 扣款加班,
       round(coalesce(计件工资, 0) + coalesce(计时工资, 0) + coalesce(扣款加班, 0), 4) AS 合计
FROM cjgz;
